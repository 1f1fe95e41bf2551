// The loader of quorvale.exe under Wine and the loader of the Linux stand-in decode the same
// pictures alike: every format and variant, two large photos and two files both must refuse,
// texel for texel in level 0 of the program's texture, or with the same reason. The exceptions
// are the files named "lossy-": JPEG with subsampled colour and lossy WebP, where each system's
// decoder chooses its own way of bringing the colour back to full size; they must still be the
// same picture, of the same size, near in every channel on the whole. WebP is read on Windows
// only where its codec is installed, which Wine's imaging component has none of.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/program_fixture.h"

namespace quorvale::e2e {
namespace {

namespace fs = std::filesystem;

// The mean difference a lossy picture may have, over every channel of every texel: the same
// picture upsampled another way stays within a few steps; another picture would not.
constexpr double kLossyMeanDifference = 6.0;

// A Windows without the WebP codec (Wine has none) refuses WebP in this line, and so it should.
constexpr char kNoWebpCodec[] = "a WebP picture, and this system has no decoder for it";

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Texels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bytes;  // B, G, R, A, row by row
};

Texels ReadTexels(const fs::path& path) {
  std::vector<std::uint8_t> file = ReadBytes(path);
  Texels texels;
  if (file.size() < 8) return texels;
  const auto field = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                      static_cast<std::uint32_t>(file[at + 3]) << 24);
  };
  texels.width = field(0);
  texels.height = field(4);
  texels.bytes.assign(file.begin() + 8, file.end());
  return texels;
}

struct Comparison {
  std::size_t texels_differing = 0;
  int largest = 0;
  double mean = 0;
  std::size_t first = 0;  // the first texel that differs
};

Comparison Compare(const Texels& a, const Texels& b) {
  Comparison result;
  double sum = 0;
  for (std::size_t i = 0; i < a.bytes.size(); i += 4) {
    bool differs = false;
    for (std::size_t c = 0; c < 4; ++c) {
      const int difference = std::abs(a.bytes[i + c] - b.bytes[i + c]);
      sum += difference;
      result.largest = std::max(result.largest, difference);
      differs = differs || difference != 0;
    }
    if (differs && result.texels_differing++ == 0) result.first = i / 4;
  }
  result.mean = a.bytes.empty() ? 0 : sum / static_cast<double>(a.bytes.size());
  return result;
}

class LoaderParityOnWine : public ProgramWindowTest {
 protected:
  LoaderParityOnWine() : ProgramWindowTest(kWineWaits) {}

  void SetUp() override {
    ASSERT_FALSE(Environment("WINEPREFIX").empty()) << "run through ctest: WINEPREFIX is not set";
    ProgramWindowTest::SetUp();
  }

  // Runs program with arguments, its output into the folder's log, and expects exit code 0.
  void Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::vector<std::pair<std::string, std::string>>& set, const char* what) {
    ChildLaunch launch;
    launch.program = program;
    launch.arguments = arguments;
    launch.working_directory = work_.path();
    launch.set = set;
    launch.stderr_path = work_.File(std::string(what) + ".stderr.txt");
    ChildProcess child(launch);
    ASSERT_TRUE(child.Started()) << what;
    EXPECT_EQ(child.WaitForExit(std::chrono::milliseconds{240000}), std::optional<int>(0))
        << what << ": " << ReadText(work_.File(std::string(what) + ".stderr.txt"));
  }

  fs::path Folder(const char* name) const { return fs::path(work_.path()) / name; }
};

TEST_F(LoaderParityOnWine, BothSystemsDecodeEveryFormatAlike) {
  for (const char* variable :
       {"QUORVALE_DECODE_EXE", "QUORVALE_PARITY_FIXTURES", "QUORVALE_PARITY_DECODE"}) {
    ASSERT_FALSE(Environment(variable).empty()) << variable << " is not set";
  }
  ASSERT_NO_FATAL_FAILURE(
      Run(Environment("QUORVALE_PARITY_FIXTURES"), {Folder("pictures").string()}, {}, "fixtures"));
  ASSERT_NO_FATAL_FAILURE(Run("/usr/bin/wine",
                              {Environment("QUORVALE_DECODE_EXE"), "pictures", "windows"},
                              {{"DISPLAY", xvfb_.Display()},
                               {"WINEDEBUG", "-all"},
                               {"WINEDLLOVERRIDES", "mscoree,mshtml="}},
                              "windows"));
  // The stand-in is given the largest texture of Wine's device, so large pictures scale alike.
  std::string largest = ReadText(Folder("windows") / "device.txt");
  largest.erase(largest.find_last_not_of("\r\n") + 1);
  ASSERT_FALSE(largest.empty());
  ASSERT_NO_FATAL_FAILURE(Run(Environment("QUORVALE_PARITY_DECODE"),
                              {Folder("pictures").string(), Folder("linux").string(), largest},
                              {{"SDL_VIDEODRIVER", "offscreen"}}, "linux"));
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(Folder("pictures"))) {
    pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  ASSERT_GT(pictures.size(), 40u);
  for (const fs::path& picture : pictures) {
    const std::string name = picture.filename().string();
    SCOPED_TRACE(name);
    const fs::path windows_refused = Folder("windows") / (name + ".refused");
    const fs::path linux_refused = Folder("linux") / (name + ".refused");
    // Text files are written with CR LF on Windows; the reasons are the shared checks' own.
    std::string windows_reason = ReadText(windows_refused);
    windows_reason.erase(std::remove(windows_reason.begin(), windows_reason.end(), '\r'),
                         windows_reason.end());
    if (windows_reason == kNoWebpCodec + std::string("\n") &&
        name.find("webp") != std::string::npos) {
      RecordProperty(name, "refused on this system, which has no WebP codec");
      EXPECT_TRUE(fs::exists(Folder("linux") / (name + ".texels")));
      continue;
    }
    if (fs::exists(windows_refused) || fs::exists(linux_refused)) {
      EXPECT_EQ(windows_reason, ReadText(linux_refused));
      continue;
    }
    const Texels windows = ReadTexels(Folder("windows") / (name + ".texels"));
    const Texels linux_texels = ReadTexels(Folder("linux") / (name + ".texels"));
    ASSERT_EQ(windows.width, linux_texels.width);
    ASSERT_EQ(windows.height, linux_texels.height);
    ASSERT_EQ(windows.bytes.size(), std::size_t{windows.width} * windows.height * 4);
    ASSERT_EQ(linux_texels.bytes.size(), windows.bytes.size());
    const Comparison difference = Compare(windows, linux_texels);
    RecordProperty(name, std::to_string(windows.width) + " x " + std::to_string(windows.height) +
                             ", " + std::to_string(difference.texels_differing) +
                             " texels differ, by up to " + std::to_string(difference.largest) +
                             ", mean " + std::to_string(difference.mean));
    if (name.rfind("lossy-", 0) == 0) {
      EXPECT_LT(difference.mean, kLossyMeanDifference)
          << difference.texels_differing << " texels differ, by up to " << difference.largest;
    } else {
      EXPECT_EQ(difference.texels_differing, 0u)
          << "by up to " << difference.largest << "; the first is texel "
          << difference.first % windows.width << ", " << difference.first / windows.width;
    }
  }
}

}  // namespace
}  // namespace quorvale::e2e
