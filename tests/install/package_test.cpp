// The Debian package as scripts/package linux makes it, unpacked into a fresh folder: what it
// holds, what it depends on (read from the binaries), what Debian's checkers say of it, and its
// program run from where it was unpacked.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "tests/install/installed_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::install {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunTool;
using testing::ScratchFolder;
using testing::ToolRun;

const std::string kPackage = "quorvale_" QUORVALE_VERSION "_amd64.deb";

// One package for every test of the suite: made once, as the script makes it, into a folder of
// the suite's own.
class PackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder();
    made_ = RunTool(QUORVALE_CPACK,
                    {"--config", std::string(QUORVALE_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                     folder_->File("out")},
                    folder_->path());
    unpacked_ = folder_->path() / "unpacked";
    if (made_.exit_code == 0) {
      unpacked_run_ =
          RunTool("/usr/bin/dpkg-deb", {"-x", Deb(), unpacked_.string()}, folder_->path());
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::string Deb() { return folder_->File("out/" + kPackage); }

  void SetUp() override {
    ASSERT_EQ(made_.exit_code, 0) << made_.out << made_.err;
    ASSERT_EQ(unpacked_run_.exit_code, 0) << unpacked_run_.err;
  }

  static ScratchFolder* folder_;
  static ToolRun made_;
  static ToolRun unpacked_run_;
  static fs::path unpacked_;
};

ScratchFolder* PackageTest::folder_ = nullptr;
ToolRun PackageTest::made_;
ToolRun PackageTest::unpacked_run_;
fs::path PackageTest::unpacked_;

TEST_F(PackageTest, HoldsWhatAnInstallGivesUnderUsr) {
  std::set<std::string> expected;
  for (const std::string& file : InstalledFiles()) expected.insert("usr/" + file);
  EXPECT_EQ(FilesUnder(unpacked_), expected);
  const std::string entry = ReadFile(unpacked_ / "usr/share/applications/quorvale.desktop");
  EXPECT_NE(entry.find("\nExec=/usr/bin/quorvale %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nPath=/usr/share/quorvale\n"), std::string::npos) << entry;
}

// shlibdeps: the libraries the binaries link, each as the package that has it.
TEST_F(PackageTest, DependsOnThePackagesItsBinariesLink) {
  const ToolRun fields =
      RunTool("/usr/bin/dpkg-deb", {"-f", Deb(), "Depends", "Package", "Version"}, folder_->path());
  ASSERT_EQ(fields.exit_code, 0) << fields.err;
  EXPECT_NE(fields.out.find("Package: quorvale\n"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Version: " QUORVALE_VERSION "\n"), std::string::npos) << fields.out;
  for (const char* library : {"libsdl2-2.0-0 (", "libjpeg62-turbo (", "libpng16-16 (", "libwebp7 (",
                              "libx11-6", "libc6 ("}) {
    EXPECT_NE(fields.out.find(library), std::string::npos) << library << " in " << fields.out;
  }
}

// Warnings are kept where Debian's rule does not fit (the changelog is not in Debian's own
// format); an error is a fault.
TEST_F(PackageTest, LintianAndTheDesktopEntryCheckFindNoErrors) {
  const ToolRun lint =
      RunTool("/usr/bin/lintian", {"--tag-display-limit", "0", Deb()}, folder_->path());
  std::istringstream lines(lint.out + lint.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  }
  const ToolRun entry =
      RunTool("/usr/bin/desktop-file-validate",
              {(unpacked_ / "usr/share/applications/quorvale.desktop").string()}, folder_->path());
  EXPECT_EQ(entry.exit_code, 0) << entry.out;
  EXPECT_EQ(entry.out.find("error"), std::string::npos) << entry.out;
}

TEST_F(PackageTest, TheUnpackedProgramShowsTheCatAndItsFirstStepExactly) {
  const ScratchFolder elsewhere;
  ExpectTheCatAndItsFirstStep((unpacked_ / "usr/bin/quorvale").string(),
                              {(unpacked_ / "usr/share/quorvale/cat.bmp").string()},
                              elsewhere.path());
}

TEST_F(PackageTest, TheUnpackedToolAnswersItsVersion) {
  const ToolRun run =
      RunTool((unpacked_ / "usr/bin/quorvale-frames").string(), {"--version"}, folder_->path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find(QUORVALE_VERSION), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quorvale::install
