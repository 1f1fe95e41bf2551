// The device's side: the program's passes and frames on the software device, set up exactly as
// the program sets it up (InitDevice, InitSceneResources with the project's cat.bmp).
#include <benchmark/benchmark.h>

#include <d3d8.h>

#include <cstdlib>
#include <filesystem>

#include "app/frame.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/geometry.h"
#include "platform/seams/clock_seam.h"

namespace {

HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xBE});
DWORD g_Now = 0;
IDirect3DSurface8* g_pDepth = NULL;  // the automatic depth buffer, as the frame has it attached

// The program's device and scene, alive for the whole run.
void StartProgramOnce() {
  if (g_pDevice != NULL) return;
  std::filesystem::current_path(QUORVALE_ASSETS_DIR);
  quorvale::seams::SetClock([] { return g_Now; });
  if (FAILED(InitDevice(kHeadlessWindow)) || FAILED(InitSceneResources(g_pDevice))) std::abort();
  if (FAILED(g_pDevice->GetDepthStencilSurface(&g_pDepth))) std::abort();
}

// Draws one pass inside a scene, the way RenderFrame does.
void DrawPass(IDirect3DSurface8* target, IDirect3DSurface8* depth, IDirect3DTexture8* source,
              D3DPRIMITIVETYPE type, UINT triangles, const ScreenVertex* vertices) {
  g_pDevice->SetRenderTarget(target, depth);
  g_pDevice->SetTexture(0, source);
  g_pDevice->SetVertexShader(kScreenVertexFvf);
  g_pDevice->SetPixelShader(0);
  if (FAILED(g_pDevice->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride))) {
    std::abort();
  }
}

// A clear of the whole target and depth buffer. The device defers it, so this times the
// bookkeeping; the fill itself is paid by whatever reads the target next (see the frames).
void BM_Clear(benchmark::State& state) {
  StartProgramOnce();
  g_pDevice->SetRenderTarget(g_pBackBuffer, g_pDepth);
  for (auto _ : state) {
    if (FAILED(
            g_pDevice->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0))) {
      std::abort();
    }
  }
}
BENCHMARK(BM_Clear);

// From the two render targets in turn: the same draw onto what it wrote is skipped (see
// BM_HeadlessFrame), and this times the draw itself, as every frame after a step pays it.
void BM_DisplayPass(benchmark::State& state) {
  StartProgramOnce();
  RenderOneFrame();  // seeds render target 0
  g_pDevice->BeginScene();
  int source = 0;
  for (auto _ : state) {
    DrawPass(g_pBackBuffer, g_pDepth, g_pRenderTexture[source], D3DPT_TRIANGLEFAN, 2, DisplayQuad);
    source = 1 - source;
  }
  g_pDevice->EndScene();
}
BENCHMARK(BM_DisplayPass);

void BM_MapPass(benchmark::State& state) {
  StartProgramOnce();
  RenderOneFrame();
  g_pDevice->BeginScene();
  for (auto _ : state) {
    DrawPass(g_pRenderSurface[1], NULL, g_pRenderTexture[0], D3DPT_TRIANGLELIST, 4,
             MapPassTriangles);
  }
  g_pDevice->EndScene();
}
BENCHMARK(BM_MapPass);

// Present alone: the back buffer lent to the headless sink, which keeps it without a copy;
// BM_Memcpy1MiB is what a copy would cost.
void BM_Present(benchmark::State& state) {
  StartProgramOnce();
  RenderOneFrame();
  for (auto _ : state) {
    if (FAILED(g_pDevice->Present(NULL, NULL, NULL, NULL))) std::abort();
  }
}
BENCHMARK(BM_Present);

// The clock stands still: no step, so the display pass repeats the last frame's onto what it
// wrote and is skipped. What is left is the frame's bookkeeping and Present, which lends the
// back buffer rather than copying it.
void BM_HeadlessFrame(benchmark::State& state) {
  StartProgramOnce();
  RenderOneFrame();
  for (auto _ : state) RenderOneFrame();
}
BENCHMARK(BM_HeadlessFrame);

void BM_StepFrame(benchmark::State& state) {
  StartProgramOnce();
  RenderOneFrame();
  for (auto _ : state) {
    g_Now += kIterationIntervalMs + 1;  // every frame steps
    RenderOneFrame();
  }
}
BENCHMARK(BM_StepFrame);

}  // namespace
