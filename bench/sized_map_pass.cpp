// A step of the map at other sizes, as quorvale-frames --size draws it: the program's map pass
// with the tables built for the size, from one size x size render target into the other, against
// the plain gather at the same size, measured in the same run.
#include <benchmark/benchmark.h>

#include <d3d8.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/geometry.h"
#include "tools/frames/sized_tables.h"

namespace {

HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xB5});

void StartDeviceOnce() {
  if (g_pDevice != NULL) return;  // the device benchmarks' own, when they ran first
  std::filesystem::current_path(QUORVALE_ASSETS_DIR);
  if (FAILED(InitDevice(kHeadlessWindow)) || FAILED(InitSceneResources(g_pDevice))) std::abort();
}

// Two render targets of size x size for the run of one benchmark, the first seeded from the cat.
struct SizedTargets {
  IDirect3DTexture8* textures[2] = {};
  IDirect3DSurface8* surfaces[2] = {};

  explicit SizedTargets(UINT size) {
    for (int i = 0; i < 2; ++i) {
      if (FAILED(g_pDevice->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &textures[i])) ||
          FAILED(textures[i]->GetSurfaceLevel(0, &surfaces[i]))) {
        std::abort();
      }
    }
  }
  ~SizedTargets() {
    for (int i = 0; i < 2; ++i) {
      surfaces[i]->Release();
      textures[i]->Release();
    }
  }
  SizedTargets(const SizedTargets&) = delete;
  SizedTargets& operator=(const SizedTargets&) = delete;
};

void Draw(IDirect3DSurface8* target, IDirect3DTexture8* source, D3DPRIMITIVETYPE type,
          UINT triangles, const ScreenVertex* vertices) {
  g_pDevice->SetRenderTarget(target, NULL);
  g_pDevice->SetTexture(0, source);
  g_pDevice->SetVertexShader(kScreenVertexFvf);
  g_pDevice->SetPixelShader(0);
  if (FAILED(g_pDevice->DrawPrimitiveUP(type, triangles, vertices, kScreenVertexStride))) {
    std::abort();
  }
}

// From one target into the other and back, so that no draw repeats the one before (the device
// skips a repeat onto what it drew).
void BM_SizedMapPass(benchmark::State& state, int size) {
  StartDeviceOnce();
  const quorvale::frames::SizedTables tables = quorvale::frames::TablesFor(size, 1);
  const SizedTargets targets(static_cast<UINT>(size));
  g_pDevice->BeginScene();
  Draw(targets.surfaces[0], g_pImageTexture, D3DPT_TRIANGLEFAN, 2, tables.seed.data());
  int source = 0;
  for (auto _ : state) {
    Draw(targets.surfaces[1 - source], targets.textures[source], D3DPT_TRIANGLELIST, 4,
         tables.map.data());
    source = 1 - source;
  }
  g_pDevice->EndScene();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * size * size);
}

// The limit: dst(i, j) = src((2i + j) mod size, (i + j) mod size), every texel read once and
// written once, as BM_DirectGather at 128; each size is a constant of its own, a power of two, so
// the modulo is a mask and the loops are what the compiler makes of BM_DirectGather's.
template <unsigned kSize>
void Gather(const std::uint32_t* source, std::uint32_t* destination) {
  constexpr unsigned kMask = kSize - 1;
  for (unsigned j = 0; j < kSize; ++j) {
    std::uint32_t* row = destination + j * kSize;
    for (unsigned i = 0; i < kSize; ++i) {
      row[i] = source[((i + j) & kMask) * kSize + ((2 * i + j) & kMask)];
    }
  }
}

void BM_SizedGather(benchmark::State& state, unsigned size) {
  const auto gather = size == 128 ? Gather<128> : size == 512 ? Gather<512> : Gather<2048>;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(size) * size);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint32_t>(i);
  std::vector<std::uint32_t> destination(source.size());
  for (auto _ : state) {
    gather(source.data(), destination.data());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * size * size);
}
// A name of its own for each size, BM_SizedMapPass128 and so on, as the table of ratios and the
// README name every benchmark by a word.
const bool kRegistered = [] {
  for (const int size : {128, 512, 2048}) {
    const std::string at = std::to_string(size);
    benchmark::RegisterBenchmark(("BM_SizedMapPass" + at).c_str(), BM_SizedMapPass, size);
  }
  for (const int size : {128, 512, 2048}) {
    const std::string at = std::to_string(size);
    benchmark::RegisterBenchmark(("BM_SizedGather" + at).c_str(), BM_SizedGather,
                                 static_cast<unsigned>(size));
  }
  return true;
}();

}  // namespace
