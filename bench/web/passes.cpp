// The device's passes timed with a plain clock, so that the same source runs natively and in
// WebAssembly (under node), where Google Benchmark does not build: the display pass, the map pass
// and a frame with a step, set up as the program sets them up (InitDevice, InitSceneResources
// with cat.bmp from the current folder). Prints one line per pass: its name and the median of
// its runs in microseconds.
#include <d3d8.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/frame.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/geometry.h"
#include "platform/seams/clock_seam.h"

namespace {

HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xBE});
constexpr int kRuns = 15;
constexpr int kRepeats = 200;  // calls per run: a run takes a few milliseconds
DWORD g_Now = 0;

void Draw(IDirect3DSurface8* target, IDirect3DSurface8* depth, IDirect3DTexture8* source,
          D3DPRIMITIVETYPE type, UINT triangles, const ScreenVertex* vertices) {
  g_pDevice->SetRenderTarget(target, depth);
  g_pDevice->SetTexture(0, source);
  g_pDevice->SetVertexShader(kScreenVertexFvf);
  g_pDevice->SetPixelShader(0);
  if (FAILED(g_pDevice->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride))) {
    std::abort();
  }
}

// The median of kRuns runs of kRepeats calls, in microseconds a call.
template <class Work>
double MedianMicroseconds(Work work) {
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRepeats; ++i) work();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    runs.push_back(took.count() / kRepeats);
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  quorvale::seams::SetClock([] { return g_Now; });
  IDirect3DSurface8* depth = NULL;
  if (FAILED(InitDevice(kHeadlessWindow)) || FAILED(InitSceneResources(g_pDevice)) ||
      FAILED(g_pDevice->GetDepthStencilSurface(&depth))) {
    std::fputs("quorvale-bench-passes: cannot start the program's device (is cat.bmp here?)\n",
               stderr);
    return 1;
  }
  RenderOneFrame();  // seeds render target 0
  int source = 0;
  g_pDevice->BeginScene();
  const double display = MedianMicroseconds([&] {
    Draw(g_pBackBuffer, depth, g_pRenderTexture[source], D3DPT_TRIANGLEFAN, 2, DisplayQuad);
    source = 1 - source;  // a draw onto what it drew last would be skipped
  });
  const double map = MedianMicroseconds([] {
    Draw(g_pRenderSurface[1], NULL, g_pRenderTexture[0], D3DPT_TRIANGLELIST, 4, MapPassTriangles);
  });
  g_pDevice->EndScene();
  const double step = MedianMicroseconds([] {
    g_Now += kIterationIntervalMs + 1;  // every frame steps
    RenderOneFrame();
  });
  depth->Release();
  std::printf("display_pass\t%.2f\nmap_pass\t%.2f\nstep_frame\t%.2f\n", display, map, step);
  Teardown();
  return 0;
}
