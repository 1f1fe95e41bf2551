// The program's tables built for other sizes: the same construction gives the program's own at
// 128, and at every size from 2 to 2048 each sample sits inside the texel it must take, with half
// a texel to its borders, less the little a float cannot hold, in the seed and the map, and at
// least an eighth in the display. The samples are worked out here exactly from the floats.
#include "tools/frames/sized_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "map/geometry.h"
#include "tools/frames/map_size.h"

namespace quorvale::testing {
namespace {

using frames::DeviceMagnification;
using frames::DisplayKeepsMargin;
using frames::MaxScale;
using frames::SizedTables;
using frames::TablesFor;

__extension__ typedef __int128 Wide;

// A float as a whole number of 2^-36: exact for every u of these tables, which are at least 2^-12.
constexpr int kBits = 36;
Wide Fixed(float value) { return static_cast<Wide>(std::ldexp(static_cast<double>(value), kBits)); }

bool SameVertex(const ScreenVertex& a, const ScreenVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.u == b.u && a.v == b.v;
}

TEST(SizedTablesTest, AtTheWindowsSizeTheyAreTheProgramsOwn) {
  const SizedTables tables = TablesFor(frames::kWindowMapSize, frames::kWindowScale);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(SameVertex(tables.seed[i], SeedQuad[i])) << "seed vertex " << i;
    EXPECT_TRUE(SameVertex(tables.display[i], DisplayQuad[i])) << "display vertex " << i;
  }
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(SameVertex(tables.map[i], MapPassTriangles[i])) << "map vertex " << i;
  }
  EXPECT_EQ(DeviceMagnification(frames::kWindowMapSize, frames::kWindowScale), frames::kWindowScale)
      << "the window's own display";
}

// How far a sample may be from its texel's centre, in texels: 2^-12, where a device's rounding
// step is some 2^-8 of a texel and more.
constexpr int kSlackBits = 12;

// Where each vertex of the seed and the map tables must take the source, in texels times 2: its
// corner (0, 1/2 or 1 of the edge) and half a texel. Positions are halves of pixels at most.
struct Ideal {
  Wide doubled_texel_u, doubled_texel_v;
};
Ideal IdealOf(const TableCorner& c, int size) {
  return {static_cast<Wide>(std::lround(2 * c.u * static_cast<float>(size))) + 1,
          static_cast<Wide>(std::lround(2 * c.v * static_cast<float>(size))) + 1};
}

// Every vertex's u and v against the ideal: since a sample inside a triangle mixes its corners
// with weights that sum to one, no sample is further from the ideal than the furthest corner.
void ExpectCornersNearTheIdeal(const ScreenVertex* table, const TableCorner* corners, int count,
                               int size) {
  const Wide slack = Wide{1} << (kBits + 1 - kSlackBits);  // 2^-12 texel, as doubled 2^-36 units
  for (int i = 0; i < count; ++i) {
    const Ideal ideal = IdealOf(corners[i], size);
    ASSERT_EQ(table[i].x, corners[i].x * static_cast<float>(size)) << "exact position";
    ASSERT_EQ(table[i].y, corners[i].y * static_cast<float>(size)) << "exact position";
    for (const auto& [value, target] : {std::pair{table[i].u, ideal.doubled_texel_u},
                                        std::pair{table[i].v, ideal.doubled_texel_v}}) {
      const Wide off = 2 * size * Fixed(value) - (target << kBits);
      ASSERT_LE(off < 0 ? -off : off, slack) << "size " << size << " vertex " << i;
    }
  }
}

TEST(SizedTablesTest, EverySizesSeedAndMapSampleWithinATinyStepOfItsTexelsCentre) {
  for (int size = frames::kMinMapSize; size <= frames::kMaxMapSize; ++size) {
    const SizedTables tables = TablesFor(size, 1);
    ExpectCornersNearTheIdeal(tables.seed.data(), kQuadCorners, 4, size);
    ExpectCornersNearTheIdeal(tables.map.data(), kMapCorners, 12, size);
    if (HasFatalFailure()) return;
  }
}

// The display's magnification through the device keeps an eighth, at every size and scale; at
// the sizes whose 1/(8 size) a float holds exactly, it is the scale up to four, as the window's.
TEST(SizedTablesTest, EveryDisplayKeepsAnEighthOfATexel) {
  for (int size = frames::kMinMapSize; size <= frames::kMaxMapSize; ++size) {
    for (int scale = 1; scale <= MaxScale(size); ++scale) {
      const int magnification = DeviceMagnification(size, scale);
      ASSERT_GE(magnification, 1);
      ASSERT_LE(magnification, std::min(scale, 4));
      ASSERT_TRUE(DisplayKeepsMargin(size, magnification, 1)) << size << " at " << magnification;
      if ((size & (size - 1)) == 0) {
        ASSERT_EQ(magnification, std::min(scale, 4)) << size;
      }
    }
  }
  // A float cannot hold 1/(8 * 124): four times would keep a hair less than an eighth.
  EXPECT_FALSE(DisplayKeepsMargin(124, 4, 1));
  EXPECT_EQ(DeviceMagnification(124, 4), 3);
  EXPECT_FALSE(DisplayKeepsMargin(64, 5, 1)) << "one quad magnified five times keeps a tenth";
}

// Pixel centres and the samples there, rasterised here with whole numbers: positions in halves
// of a pixel, texture coordinates in 2^-36.
struct Sample {
  Wide texel;
  Wide into;  // how far into the texel, of unit
  Wide unit;
};

std::optional<std::array<Sample, 2>> SampleAt(const ScreenVertex* triangle, int size, Wide x,
                                              Wide y) {
  Wide px[3], py[3], w[3];
  for (int k = 0; k < 3; ++k) {
    px[k] = static_cast<Wide>(std::lround(2 * triangle[k].x));
    py[k] = static_cast<Wide>(std::lround(2 * triangle[k].y));
  }
  for (int k = 0; k < 3; ++k) {
    const int a = (k + 1) % 3, b = (k + 2) % 3;
    w[k] = (px[b] - px[a]) * (2 * y - py[a]) - (py[b] - py[a]) * (2 * x - px[a]);
  }
  const Wide area = w[0] + w[1] + w[2];
  if (area <= 0 || w[0] < 0 || w[1] < 0 || w[2] < 0) return std::nullopt;
  std::array<Sample, 2> samples{};
  for (int axis = 0; axis < 2; ++axis) {
    Wide at = 0;  // the coordinate times size, in 2^-36, times the area
    for (int k = 0; k < 3; ++k)
      at += w[k] * size * Fixed(axis == 0 ? triangle[k].u : triangle[k].v);
    const Wide unit = area << kBits;
    const Wide texel = (at >= 0 ? at : at - unit + 1) / unit;
    samples[axis] = {texel, at - texel * unit, unit};
  }
  return samples;
}

// Every pixel of the target takes the texel it must, with half a texel to its borders less 2^-12.
void ExpectEveryPixel(const ScreenVertex* table, int triangles, bool fan, int size,
                      std::array<int, 2> (*texel)(int i, int j, int size)) {
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      int covering = 0;
      for (int k = 0; k < triangles; ++k) {
        const ScreenVertex triangle[3] = {table[fan ? 0 : 3 * k], table[fan ? k + 1 : 3 * k + 1],
                                          table[fan ? k + 2 : 3 * k + 2]};
        const auto samples = SampleAt(triangle, size, i, j);
        if (!samples) continue;
        ++covering;
        for (int axis = 0; axis < 2; ++axis) {
          const Sample& s = (*samples)[axis];
          const Wide least = s.unit / 2 - (s.unit >> kSlackBits);
          ASSERT_EQ(static_cast<int>(((s.texel % size) + size) % size), texel(i, j, size)[axis])
              << size << ": pixel " << i << "," << j << " axis " << axis;
          ASSERT_TRUE(s.into >= least && s.unit - s.into >= least)
              << size << ": pixel " << i << "," << j << " axis " << axis;
        }
      }
      ASSERT_GE(covering, 1) << size << ": pixel " << i << "," << j;
    }
  }
}

class SizedSamplesTest : public ::testing::TestWithParam<int> {};

TEST_P(SizedSamplesTest, EveryPixelOfTheSeedAndTheMapTakesItsTexelWellInside) {
  const int size = GetParam();
  const SizedTables tables = TablesFor(size, 1);
  ExpectEveryPixel(tables.seed.data(), 2, true, size, [](int i, int j, int) {
    return std::array<int, 2>{i, j};
  });
  ExpectEveryPixel(tables.map.data(), 4, false, size, [](int i, int j, int n) {
    return std::array<int, 2>{(2 * i + j) % n, (i + j) % n};
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedSamplesTest,
                         ::testing::Values(2, 3, 5, 37, 64, 100, 101, 124, 127, 128, 256, 1000,
                                           1368, 2047, 2048),
                         [](const auto& test) { return "Size" + std::to_string(test.param); });

}  // namespace
}  // namespace quorvale::testing
