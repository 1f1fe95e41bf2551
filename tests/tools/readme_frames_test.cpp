// The README's figures for the project's cat in the frames section, against a run: a figure there
// that no longer holds fails here, rather than misleading a reader.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <filesystem>
#include <set>

#include "tests/support/pixels.h"
#include "tests/tools/animation_reader.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

std::string WithThousands(std::uintmax_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The text between the heading and the next one.
std::string Section(const std::string& text, const std::string& heading) {
  const std::size_t start = text.find("\n## " + heading + "\n");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find("\n## ", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Lines of markdown joined into one, so that a phrase can be found wherever it was wrapped.
std::string Joined(std::string text) {
  std::string joined;
  for (const char c : text) {
    const bool space = c == '\n' || c == ' ';
    if (!space || (!joined.empty() && joined.back() != ' ')) joined += space ? ' ' : c;
  }
  return joined;
}

TEST(ReadmeFramesTest, TheCatsFiguresAreWhatARunGives) {
  const std::string section =
      Joined(Section(ReadFile(QUORVALE_README), "One whole period at a glance"));
  ASSERT_FALSE(section.empty()) << "no frames section in " << QUORVALE_README;
  const ScratchFolder folder;
  fs::copy_file(QUORVALE_CAT_BMP, folder.path() / "cat.bmp");
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const fs::path out = folder.path() / "frames";

  const Pixels cat = ReadPicture(QUORVALE_CAT_BMP);
  const std::set<std::uint32_t> colours(cat.values.begin(), cat.values.end());
  EXPECT_NE(section.find("as the cat's " + std::to_string(colours.size()) + " do"),
            std::string::npos);
  const Animation webp = DecodeWebp(out / "period.webp");
  ASSERT_TRUE(webp.decoded);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", webp.ends_ms.back() / 1000.0);
  const std::string webp_figures = "it is " + std::to_string(webp.frames.size()) + " frames, " +
                                   seconds + " seconds and " +
                                   WithThousands(fs::file_size(out / "period.webp")) + " bytes";
  const std::string gif_figures =
      "for the cat, " + WithThousands(fs::file_size(out / "period.gif")) + " bytes";

  // The sizes are those of the libraries the README names; others may compress differently.
  const bool named_webp = WebPGetEncoderVersion() == 0x010204;
  const bool named_giflib = GIFLIB_MAJOR == 5 && GIFLIB_MINOR == 2 && GIFLIB_RELEASE == 1;
  if (named_webp) {
    EXPECT_NE(section.find(webp_figures), std::string::npos) << webp_figures;
  }
  if (named_giflib) {
    EXPECT_NE(section.find(gif_figures), std::string::npos) << gif_figures;
  }
  if (!named_webp || !named_giflib) {
    GTEST_SKIP() << "the README's sizes are for libwebp 1.2.4 and giflib 5.2.1";
  }
}

}  // namespace
}  // namespace quorvale::testing
