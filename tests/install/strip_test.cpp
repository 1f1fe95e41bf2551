// The README's picture, assets/steps.png, is still what quorvale-frames makes of the cat: steps
// 0, 1, 2, 48 and 96 at half the window's size, side by side, 8 white pixels apart.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::install {
namespace {

namespace fs = std::filesystem;
using testing::Pixels;

// The side of one frame in pixels: the 128-texel map at --scale 2 gives 256.
constexpr int kFrameSize = 256;
constexpr int kGap = 8;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// With a period of 96 the last two are 48 and 96, and the frame at 96 is the seed again.
const int kSteps[] = {0, 1, 2, testing::kWindowPeriod / 2, testing::kWindowPeriod};

// Converts whatever format the file has to one 32-bit layout, so frames and strip compare value
// for value; a failed load or conversion gives nullopt.
std::optional<Pixels> LoadPng(const fs::path& path) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(path.c_str()),
                                                                        SDL_FreeSurface);
  if (!loaded) return std::nullopt;
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
  if (!rgb) return std::nullopt;
  Pixels pixels = testing::Filled(rgb->w, rgb->h, 0);
  for (int y = 0; y < rgb->h; ++y) {
    // pitch counts bytes and may exceed 4 * w, so the row is found in bytes before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x) {
      // The top byte of RGB888 carries no colour; clearing it lets white equal kWhite.
      pixels.values[static_cast<std::size_t>(y) * rgb->w + x] = row[x] & 0xFFFFFF;
    }
  }
  return pixels;
}

// Pads to three digits, so 2 gives step-002.png and 48 gives step-048.png. The step must lie in 0
// to 999: a longer number would wrap the unsigned pad count.
std::string FrameName(int step) {
  std::string number = std::to_string(step);
  return "step-" + std::string(3 - number.size(), '0') + number + ".png";
}

TEST(ReadmeStrip, IsStillWhatTheToolMakesOfTheCat) {
  const testing::ScratchFolder work;
  const testing::ToolRun run =
      testing::RunTool(QUORVALE_FRAMES_EXE,
                       {"--picture", QUORVALE_CAT_BMP, "--scale", "2", "--steps",
                        std::to_string(testing::kWindowPeriod), "--out", work.File("frames")},
                       work.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const int count = static_cast<int>(std::size(kSteps));
  // Five frames and four gaps make 5 * 256 + 4 * 8 = 1312 pixels across. The white fill is what
  // draws the gaps, since the copy below never writes there.
  Pixels expected = testing::Filled(count * kFrameSize + (count - 1) * kGap, kFrameSize, kWhite);
  for (int i = 0; i < count; ++i) {
    const std::optional<Pixels> frame = LoadPng(work.path() / "frames" / FrameName(kSteps[i]));
    ASSERT_TRUE(frame.has_value()) << FrameName(kSteps[i]);
    ASSERT_EQ(frame->width, kFrameSize);
    for (int y = 0; y < kFrameSize; ++y) {
      for (int x = 0; x < kFrameSize; ++x) {
        // Frame i starts at column i * 264, so the last one fills columns 1056 to 1311.
        expected
            .values[static_cast<std::size_t>(y) * expected.width + i * (kFrameSize + kGap) + x] =
            frame->values[static_cast<std::size_t>(y) * kFrameSize + x];
      }
    }
  }
  const std::optional<Pixels> strip = LoadPng(fs::path(QUORVALE_SOURCE_DIR) / "assets/steps.png");
  ASSERT_TRUE(strip.has_value()) << "assets/steps.png cannot be read";
  EXPECT_EQ(testing::Difference(*strip, expected, "readme-strip"), "")
      << "assets/make_strip draws it again";
}

// Position 0 is required, so nothing may come before the title, and the picture must follow it
// directly.
TEST(ReadmeStrip, OpensTheReadme) {
  const std::string readme = testing::ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "README.md");
  EXPECT_EQ(readme.find("# Quorvale\n\n![Steps 0, 1, 2, 48 and 96"), 0u) << readme.substr(0, 200);
}

}  // namespace
}  // namespace quorvale::install
