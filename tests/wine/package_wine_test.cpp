// The download as a user gets it: the zip unpacked into a fresh folder holds the four files and
// nothing else, its README reads in a plain window, and quorvale.exe started there shows the
// cat, then its first step.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

// The zip is unpacked afresh for each test, and the result is then looked at from two sides: one
// test compares the unpacked files with the build's and the project's own, the other runs the
// program from that folder and watches its window. SetUp fills folder_, which both tests read. The
// two line-end helpers serve the text files: one builds the licence text to expect, the other
// counts the readme's line feeds that lack a carriage return.
std::string WithWindowsLineEnds(const std::string& text) {
  std::string converted;
  for (char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

int BareLineEnds(const std::string& text) {
  int bare = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A line feed at position 0 has nothing before it and counts as bare; that test comes first,
    // or at - 1 would wrap round. "a\r\nb\n" gives 1.
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) ++bare;
  }
  return bare;
}

class PackageOnWine : public WineProgramTest {
 protected:
  // Unpacked as a user would, into a folder of its own.
  void SetUp() override {
    WineProgramTest::SetUp();
    const std::string zip = Environment("QUORVALE_ZIP");
    const std::string cmake = Environment("QUORVALE_CMAKE");
    ASSERT_FALSE(zip.empty() || cmake.empty()) << "QUORVALE_ZIP or QUORVALE_CMAKE is not set";
    folder_ = work_.File("unpacked");
    std::filesystem::create_directory(folder_);
    ChildLaunch unpack;
    unpack.program = cmake;
    unpack.arguments = {"-E", "tar", "xf", zip};
    // The archive's files land in the child's working directory, and a relative QUORVALE_ZIP would
    // be looked up from here too.
    unpack.working_directory = folder_;
    unpack.stderr_path = work_.File("unpack.txt");
    ChildProcess unpacking(unpack);
    ASSERT_EQ(unpacking.WaitForExit(kWaits.exit), std::optional<int>(0))
        << ReadFile(work_.File("unpack.txt"));
  }

  std::string Unpacked(const std::string& name) const { return ReadFile(folder_ + "/" + name); }

  std::string folder_;
};

TEST_F(PackageOnWine, HoldsTheProgramThePictureTheReadmeAndTheLicenceAndNothingElse) {
  std::set<std::string> names;
  // Folders are listed as well as files, so even an empty subfolder in the zip fails the
  // comparison.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
    names.insert(std::filesystem::relative(entry.path(), folder_).string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"quorvale.exe", "cat.bmp", "README.txt", "LICENSE.txt"}));
  // Compared inside EXPECT_TRUE, so that a mismatch prints the message and not the bytes of two
  // executables.
  EXPECT_TRUE(Unpacked("quorvale.exe") == ReadFile(Environment("QUORVALE_EXE")))
      << "not the quorvale.exe of this build";
  EXPECT_TRUE(Unpacked("cat.bmp") == ReadFile(QUORVALE_CAT_BMP)) << "not the project's cat.bmp";
  // Texts for Notepad: Windows line ends throughout.
  EXPECT_EQ(Unpacked("LICENSE.txt"), WithWindowsLineEnds(ReadFile(QUORVALE_LICENSE)));
  const std::string readme = Unpacked("README.txt");
  EXPECT_EQ(BareLineEnds(readme), 0);
  EXPECT_EQ(readme.rfind("Quorvale " + Environment("QUORVALE_VERSION") + " for Windows", 0), 0u)
      << readme.substr(0, readme.find('\r'));
}

// Notepad does not wrap by default: every line of the README keeps to the width of the rest.
TEST_F(PackageOnWine, EveryLineOfTheReadmeKeepsToNinetyColumns) {
  constexpr std::size_t kColumns = 90;
  std::istringstream lines(Unpacked("README.txt"));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_LE(line.size(), kColumns) << "line " << number << ": " << line;
  }
  EXPECT_GT(number, 1);
}

TEST_F(PackageOnWine, UnpackedIntoAFreshFolderItShowsTheCatAndThenItsFirstStep) {
  ChildLaunch launch = WineLaunch(xvfb_.Display(), folder_, {"quorvale.exe"});  // by its name
  launch.stderr_path = work_.File("stderr.txt");
  program_ = Start(launch);
  ASSERT_TRUE(program_->Started());
  ASSERT_NO_FATAL_FAILURE(FindWindow());
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(seeded, {}, kWaits.first_frame));
  // The step is taken on the small seed picture and magnified afterwards; stepping the magnified
  // one would tear its blocks apart.
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(
      testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded}, kWaits.step));
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0));
  EXPECT_EQ(Stderr(), "");
}

}  // namespace
}  // namespace quorvale::e2e
