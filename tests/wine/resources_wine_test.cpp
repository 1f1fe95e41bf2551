// What quorvale.exe carries, read back from the .exe by Windows itself (the query program under
// Wine): the manifest as the build's source has it, the version strings with the project's one
// version number, and the file's icon: the cat point-sampled at every size, pixel centres
// taking the texel under them, the largest image compressed as a PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

// Splits each line at its first '=', so a value may hold more of them, as the manifest's
// attributes do. A name that comes several times keeps its values in order, as the four "icon="
// lines do; a line without '=' is dropped.
std::map<std::string, std::vector<std::string>> Answers(const std::string& text) {
  std::map<std::string, std::vector<std::string>> answers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The query's stdout is in text mode on Windows, so getline leaves a \r that would spoil every
    // comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      answers[line.substr(0, equals)].push_back(line.substr(equals + 1));
    }
  }
  return answers;
}

// Builds the number from the highest byte down: 28 00 00 00 in hex gives 40. The caller must have
// checked that the bytes are there, and count may be at most 4. The cast keeps a char of 0x80 or
// more from being sign-extended.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The images of an icon file by width, as the file stores them.
std::map<int, std::string> IconImages(const std::string& icon) {
  std::map<int, std::string> images;
  if (icon.size() < 6) return images;
  const std::uint32_t count = Little(icon, 4, 2);
  // Six bytes of header, then 16 for each entry: four images need 6 + 16 * 4 = 70 bytes. The
  // second condition stops at the first entry that is cut off, whatever the count claims.
  for (std::uint32_t i = 0; i < count && 6 + 16 * (i + 1) <= icon.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    // The width has one byte, so 256 is stored as 0 and turned back below.
    const int width = static_cast<int>(Little(icon, entry, 1));
    const std::size_t bytes = Little(icon, entry + 8, 4);
    const std::size_t offset = Little(icon, entry + 12, 4);
    // An image that would run past the end of the file is left out, and the icon test then reports
    // its size as missing.
    if (offset + bytes <= icon.size())
      images[width == 0 ? 256 : width] = icon.substr(offset, bytes);
  }
  return images;
}

// An icon image's colour pixels as 0xRRGGBB, rows top to bottom: a 40-byte header, then 32-bit
// rows bottom-up, every pixel opaque.
std::optional<Pixels> IconPixels(const std::string& image, int size) {
  const std::size_t colour_bytes = static_cast<std::size_t>(size) * size * 4;
  // The length is tested first, so the header reads stay inside the image. An icon's header gives
  // twice the height, for the colour rows and the mask after them: a 32-pixel image says 64. A
  // PNG-compressed image fails too, as it does not begin with 40.
  if (image.size() < 40 + colour_bytes || Little(image, 0, 4) != 40 ||
      Little(image, 4, 4) != static_cast<std::uint32_t>(size) ||
      Little(image, 8, 4) != static_cast<std::uint32_t>(2 * size) || Little(image, 14, 2) != 32) {
    return std::nullopt;
  }
  Pixels pixels;
  pixels.width = size;
  pixels.height = size;
  pixels.values.resize(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Turns the rows over: at size 16 the top row, y = 0, starts at 40 + 15 * 16 * 4 = 1000, and
      // the bottom one, y = 15, at 40.
      const std::size_t at = 40 + (static_cast<std::size_t>(size - 1 - y) * size + x) * 4;
      const std::uint32_t bgra = Little(image, at, 4);
      // The bytes are blue, green, red, alpha, so read as one number the alpha is on top.
      if (bgra >> 24 != 0xFF) return std::nullopt;
      pixels.values[static_cast<std::size_t>(y) * size + x] = bgra & 0xFFFFFF;
    }
  }
  return pixels;
}

bool IsPng(const std::string& image) { return image.rfind("\x89PNG\r\n\x1A\n", 0) == 0; }

// A PNG icon image's pixels as 0xRRGGBB, every pixel opaque.
std::optional<Pixels> PngPixels(const std::string& image, int size) {
  SDL_RWops* bytes = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_LoadPNG_RW(bytes),
                                                                        SDL_FreeSurface);
  SDL_RWclose(bytes);
  if (!loaded || loaded->w != size || loaded->h != size) return std::nullopt;
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  if (!argb) return std::nullopt;
  Pixels pixels;
  pixels.width = size;
  pixels.height = size;
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < size; ++x) {
      if (row[x] >> 24 != 0xFF) return std::nullopt;
      pixels.values.push_back(row[x] & 0xFFFFFF);
    }
  }
  return pixels;
}

// Windows reads the largest image as a PNG; the others stay bitmaps, which every version reads.
constexpr int kPngSize = 256;

class ResourcesOfTheExe : public WineProgramTest {
 protected:
  void SetUp() override {
    // The base comes first: it makes the watch that Start uses below.
    WineProgramTest::SetUp();
    const std::string query = Environment("QUORVALE_QUERY_EXE");
    const std::string exe = Environment("QUORVALE_EXE");
    ASSERT_FALSE(query.empty() || exe.empty()) << "QUORVALE_QUERY_EXE or QUORVALE_EXE is not set";
    const auto asked = Start(Launch({query, "resources", exe}));
    ASSERT_TRUE(asked->Started());
    // Stdout is read only after the exit, when the answers and the icon-<width>.bin files are
    // complete.
    ASSERT_EQ(asked->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
    answers_ = Answers(Stdout());
  }

  // Gives the value only when there is exactly one. A missing or repeated name gives a text such
  // as "(0 answers)", which then shows in the failed comparison.
  std::string One(const std::string& name) {
    const auto& values = answers_[name];
    return values.size() == 1 ? values.front() : "(" + std::to_string(values.size()) + " answers)";
  }

  std::map<std::string, std::vector<std::string>> answers_;
};

TEST_F(ResourcesOfTheExe, TheManifestIsTheBuildsOwnWordForWord) {
  std::string expected;
  // Matches the query's escaping of line feeds. The query also drops every \r and this loop does
  // not, so the manifest source must have bare \n line ends.
  for (char c : ReadFile(QUORVALE_MANIFEST))
    expected += c == '\n' ? std::string("\\n") : std::string(1, c);
  EXPECT_EQ(One("manifest"), expected);
  // What it is there for, in case the file itself lost it.
  EXPECT_NE(expected.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
  EXPECT_NE(expected.find(">true</dpiAware>"), std::string::npos);
}

TEST_F(ResourcesOfTheExe, TheVersionStringsCarryTheProjectsOneVersionNumber) {
  const std::string version = Environment("QUORVALE_VERSION");
  ASSERT_FALSE(version.empty()) << "QUORVALE_VERSION is not set";
  EXPECT_EQ(One("ProductName"), "Quorvale");
  EXPECT_EQ(One("ProductVersion"), version);
  EXPECT_EQ(One("FileVersion"), version);
  EXPECT_EQ(One("FileDescription"), "Quorvale: Arnold's cat map on a picture");
  EXPECT_EQ(One("LegalCopyright"), "Copyright (c) 2026 the Quorvale authors (MIT licence)");
}

TEST_F(ResourcesOfTheExe, TheIconIsTheCatPointSampledAtEverySizeAFileManagerAsksFor) {
  const std::vector<std::string> sizes = {"16x16,32 bits", "32x32,32 bits", "48x48,32 bits",
                                          "256x256,32 bits"};
  EXPECT_EQ(answers_["icon"], sizes);
  const std::map<int, std::string> made = IconImages(ReadFile(Environment("QUORVALE_ICO")));
  const auto cat = LoadBmp(QUORVALE_CAT_BMP);
  ASSERT_TRUE(cat.has_value());
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE("size " + std::to_string(size));
    const std::string embedded = ReadFile(work_.File("icon-" + std::to_string(size) + ".bin"));
    ASSERT_TRUE(made.count(size) == 1) << "the build's icon file has no such image";
    EXPECT_TRUE(embedded == made.at(size)) << "the .exe's image is not the icon file's";
    EXPECT_EQ(IsPng(embedded), size == kPngSize);
    const std::optional<Pixels> pixels =
        size == kPngSize ? PngPixels(embedded, size) : IconPixels(embedded, size);
    ASSERT_TRUE(pixels.has_value()) << "not an opaque 32-bit icon image";
    EXPECT_EQ(testing::Difference(*pixels, testing::PointSample(*cat, size, size),
                                  "icon-" + std::to_string(size)),
              "");
  }
}

}  // namespace
}  // namespace quorvale::e2e
