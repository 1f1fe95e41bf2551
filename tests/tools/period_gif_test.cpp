// quorvale-frames' period.gif, read back with giflib: for a picture of at most 256 colours every
// frame is the PNG frame of its step, bit for bit, with the timing of period.webp, looping; for
// one of more, one palette for the whole run, each pixel its nearest colour, no dithering.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/tools/animation_reader.h"
#include "tests/tools/cat_folder.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

int Distance(std::uint32_t a, std::uint32_t b) {
  int distance = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    distance += d * d;
  }
  return distance;
}

int NearestDistance(std::uint32_t colour, const std::vector<std::uint32_t>& palette) {
  int nearest = INT_MAX;
  for (const std::uint32_t entry : palette) nearest = std::min(nearest, Distance(colour, entry));
  return nearest;
}

// Smooth ramps with a little grain, as a photograph has: a colour for nearly every texel.
Pixels PhotoLike() {
  Pixels picture = Filled(kWindowMapSize, kWindowMapSize);
  const Pixels grain = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 90210);
  for (int y = 0; y < kWindowMapSize; ++y) {
    for (int x = 0; x < kWindowMapSize; ++x) {
      const std::uint32_t noise = grain.At(x, y) & 0x070707u;
      picture.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 2) << 16 |
                         static_cast<std::uint32_t>(y * 2) << 8 |
                         static_cast<std::uint32_t>((x + y) % 256);
      picture.At(x, y) ^= noise;
    }
  }
  return picture;
}

// One colour per orbit of the map, so that every step leaves the picture as it was.
Pixels OrbitColoured() {
  Pixels picture = Filled(kWindowMapSize, kWindowMapSize, 0);
  std::uint32_t orbit = 0;
  for (int y = 0; y < kWindowMapSize; ++y) {
    for (int x = 0; x < kWindowMapSize; ++x) {
      if (picture.At(x, y) != 0) continue;
      ++orbit;
      const std::uint32_t colour = 0xFF000000u | (orbit * 0x9E3779u & 0xFFFFFFu);
      for (int i = x, j = y; picture.At(i, j) == 0;) {
        picture.At(i, j) = colour;
        const int next_i = (2 * i + j) % kWindowMapSize;
        j = (i + j) % kWindowMapSize;
        i = next_i;
      }
    }
  }
  return picture;
}

std::string WithThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

class PeriodGifTest : public CatFolderTest {};

TEST_F(PeriodGifTest, TheCatsPeriodIsExactWithTheWebpsTimingAndLoops) {
  const ToolRun run = Run({"--steps", std::to_string(kWindowPeriod)});
  EXPECT_EQ(run.out.find("quantised"), std::string::npos) << run.out;
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(gif.animation.decoded);
  EXPECT_TRUE(gif.animation.animated);
  EXPECT_EQ(gif.animation.loop_count, 0u) << "it should play for ever";
  EXPECT_LE(gif.palette.size(), 256u);
  EXPECT_EQ(gif.local_palettes, 0);
  ASSERT_EQ(gif.animation.frames.size(), 97u);
  for (int step = 0; step <= kWindowPeriod; ++step) {
    EXPECT_EQ(Difference(gif.animation.frames[step], Frame(step), "period-gif-" + FrameName(step)),
              "");
  }
  EXPECT_EQ(gif.animation.ends_ms, ExpectedEnds(97));
  EXPECT_EQ(gif.animation.ends_ms, DecodeWebp(Out() / "period.webp").ends_ms);
}

// As in the WebP, a frame like the one before makes that one longer: a picture that never
// changes is a still picture.
TEST_F(PeriodGifTest, OneLookIsAStillPicture) {
  WriteBmp24((folder_.path() / "flat.bmp").string(),
             Filled(kWindowMapSize, kWindowMapSize, 0xFF3366CCu));
  Run({"--picture", "flat.bmp", "--steps", "5"});
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(gif.animation.decoded);
  EXPECT_FALSE(gif.animation.animated);
  ASSERT_EQ(gif.animation.frames.size(), 1u);
  EXPECT_EQ(Difference(gif.animation.frames[0], Frame(0), "period-gif-still"), "");
}

// Without dithering every pixel shows the palette colour nearest its own, and a colour shows the
// same everywhere and in every frame.
void ExpectNearestEverywhere(const Pixels& shown, const Pixels& frame,
                             const std::vector<std::uint32_t>& palette,
                             std::map<std::uint32_t, std::uint32_t>& shown_as, int from_row) {
  int wrong = 0;
  for (int y = from_row; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t colour = frame.At(x, y);
      const auto [known, added] = shown_as.emplace(colour, shown.At(x, y));
      wrong += !added && known->second != shown.At(x, y);
      wrong += Distance(colour, shown.At(x, y)) != NearestDistance(colour, palette);
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that are not their colour's one nearest palette entry";
}

TEST_F(PeriodGifTest, APictureOfMoreColoursGetsOnePaletteAndNoDithering) {
  WriteBmp24((folder_.path() / "photo.bmp").string(), PhotoLike());
  const ToolRun run = Run({"--picture", "photo.bmp", "--steps", "3"});
  std::set<std::uint32_t> colours;
  for (int step = 0; step <= 3; ++step) {
    const Pixels frame = Frame(step);
    colours.insert(frame.values.begin(), frame.values.end());
  }
  ASSERT_GT(colours.size(), 256u);
  EXPECT_NE(run.out.find("\nperiod.gif: 256 of " + WithThousands(colours.size()) +
                         " colours, quantised\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(LastLine(run.out), "did not return within 3 steps");

  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(gif.animation.decoded);
  EXPECT_EQ(gif.palette.size(), 256u);
  EXPECT_EQ(gif.local_palettes, 0);
  ASSERT_EQ(gif.animation.frames.size(), 4u);
  std::map<std::uint32_t, std::uint32_t> shown_as;
  for (int step = 0; step <= 3; ++step) {
    ExpectNearestEverywhere(gif.animation.frames[step], Frame(step), gif.palette, shown_as, 0);
  }
}

// The picture stays as it is at every step, so it is back at step 1, and with labels too the GIF
// is that one frame: below its label, each colour the palette's nearest to it.
TEST_F(PeriodGifTest, AStillPictureStaysOneFrameWithItsLabel) {
  const Pixels still = OrbitColoured();
  ASSERT_EQ(CatMapStep(still), still);
  WriteBmp24((folder_.path() / "still.bmp").string(), still);
  const ToolRun run = Run({"--picture", "still.bmp", "--steps", "6", "--label"});
  EXPECT_EQ(LastLine(run.out), "returns at step 1; the map's period for " +
                                   std::to_string(kWindowMapSize) + " is " +
                                   std::to_string(kWindowPeriod));

  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(gif.animation.decoded);
  EXPECT_FALSE(gif.animation.animated);
  ASSERT_EQ(gif.animation.frames.size(), 1u) << "a still picture, labelled";
  constexpr int kBelowLabels = 64;
  std::map<std::uint32_t, std::uint32_t> shown_as;
  ExpectNearestEverywhere(gif.animation.frames[0], Frame(0), gif.palette, shown_as, kBelowLabels);
}

}  // namespace
}  // namespace quorvale::testing
