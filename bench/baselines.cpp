// The physical limits the device is measured against: plain memory traffic and the ideal code
// for each pass, written as directly as C++ allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kMap = 128;
constexpr int kWindowEdge = 512;
constexpr int kScale = kWindowEdge / kMap;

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

// Fills a buffer of 32-bit words: one row by hand, then the library's copy into every other row,
// which runs at the memory's speed (a 32-bit pattern is not a memset, and GCC leaves std::fill
// of one unvectorised at -O2).
void FillWords(std::vector<std::uint32_t>& words, std::uint32_t value) {
  std::uint32_t* first = words.data();
  std::fill_n(first, kWindowEdge, value);
  for (std::size_t row = 1; row < words.size() / kWindowEdge; ++row) {
    std::memcpy(first + row * kWindowEdge, first, kWindowEdge * sizeof(std::uint32_t));
  }
}

// Expands each row of 128 texels to 512 pixels, then copies it into the next three rows.
void IdealMagnify(const std::uint32_t* texels, std::uint32_t* pixels) {
  for (int j = 0; j < kMap; ++j) {
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(j) * kScale * kWindowEdge;
    const std::uint32_t* row = texels + static_cast<std::ptrdiff_t>(j) * kMap;
    for (int i = 0; i < kMap; ++i) std::fill_n(first + i * kScale, kScale, row[i]);
    for (int k = 1; k < kScale; ++k) std::memcpy(first + k * kWindowEdge, first, kWindowEdge * 4);
  }
}

void BM_IdealMagnify(benchmark::State& state) {
  const auto texels = Texels(kMap * kMap);
  std::vector<std::uint32_t> pixels(kWindowEdge * kWindowEdge);
  for (auto _ : state) {
    IdealMagnify(texels.data(), pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IdealMagnify);

// The cat map as a plain gather: dst(i, j) = src((2i + j) mod 128, (i + j) mod 128), the
// modulo of a power of two a mask.
void BM_DirectGather(benchmark::State& state) {
  const auto source = Texels(kMap * kMap);
  std::vector<std::uint32_t> destination(kMap * kMap);
  constexpr unsigned kMask = kMap - 1;
  for (auto _ : state) {
    for (unsigned j = 0; j < kMap; ++j) {
      std::uint32_t* row = destination.data() + j * kMap;
      for (unsigned i = 0; i < kMap; ++i) {
        row[i] = source[((i + j) & kMask) * kMap + ((2 * i + j) & kMask)];
      }
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectGather);

void BM_IdealFrame(benchmark::State& state) {
  const auto texels = Texels(kMap * kMap);
  std::vector<std::uint32_t> colour(kWindowEdge * kWindowEdge), depth(kWindowEdge * kWindowEdge);
  for (auto _ : state) {
    FillWords(colour, 0xFF000000u);
    FillWords(depth, 0x00FFFFFFu);
    IdealMagnify(texels.data(), colour.data());
    benchmark::DoNotOptimize(colour.data());
    benchmark::DoNotOptimize(depth.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IdealFrame);

}  // namespace
