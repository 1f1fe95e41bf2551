// The physical limits the device is measured against: plain memory traffic and the ideal code
// for each pass, written as directly as C++ allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMap = 128;
constexpr int kWindow = 512;
constexpr int kScale = kWindow / kMap;

std::vector<std::uint32_t> Texels(std::size_t count) {
  std::vector<std::uint32_t> texels(count);
  for (std::size_t i = 0; i < count; ++i) texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  return texels;
}

void BM_Memcpy1MiB(benchmark::State& state) {
  std::vector<char> source(1 << 20, 1), destination(1 << 20);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_Memcpy1MiB);

// Expands each row of 128 texels to 512 pixels, then copies it into the next three rows.
void IdealMagnify(const std::uint32_t* texels, std::uint32_t* pixels) {
  for (int j = 0; j < kMap; ++j) {
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(j) * kScale * kWindow;
    const std::uint32_t* row = texels + static_cast<std::ptrdiff_t>(j) * kMap;
    for (int i = 0; i < kMap; ++i) std::fill_n(first + i * kScale, kScale, row[i]);
    for (int k = 1; k < kScale; ++k) std::memcpy(first + k * kWindow, first, kWindow * 4);
  }
}

void BM_IdealMagnify(benchmark::State& state) {
  const auto texels = Texels(kMap * kMap);
  std::vector<std::uint32_t> pixels(kWindow * kWindow);
  for (auto _ : state) {
    IdealMagnify(texels.data(), pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IdealMagnify);

void BM_DirectGather(benchmark::State& state) {
  const auto source = Texels(kMap * kMap);
  std::vector<std::uint32_t> destination(kMap * kMap);
  for (auto _ : state) {
    for (int j = 0; j < kMap; ++j) {
      for (int i = 0; i < kMap; ++i) {
        destination[j * kMap + i] = source[((i + j) % kMap) * kMap + (2 * i + j) % kMap];
      }
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectGather);

void BM_IdealFrame(benchmark::State& state) {
  const auto texels = Texels(kMap * kMap);
  std::vector<std::uint32_t> colour(kWindow * kWindow), depth(kWindow * kWindow);
  for (auto _ : state) {
    std::fill(colour.begin(), colour.end(), 0xFF000000u);
    std::fill(depth.begin(), depth.end(), 0x00FFFFFFu);
    IdealMagnify(texels.data(), colour.data());
    benchmark::DoNotOptimize(colour.data());
    benchmark::DoNotOptimize(depth.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IdealFrame);

}  // namespace
