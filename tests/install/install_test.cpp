// `cmake --install` into a fresh prefix: exactly the files a user looks for, nothing written
// into the build, and the installed program run from another folder with and without a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The files of the build changed since marker was written.
std::set<std::string> ChangedSince(const fs::path& marker, const fs::path& build) {
  std::set<std::string> changed;
  const auto since = fs::last_write_time(marker);
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(build, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error) && it->last_write_time(error) > since) {
      changed.insert(fs::relative(it->path(), build).string());
    }
  }
  return changed;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(work_.path().empty());
    prefix_ = work_.path() / "prefix with space";
    testing::WriteFile(work_.File("marker"), "");
    const testing::ToolRun run =
        RunTool(QUORVALE_CMAKE, {"--install", QUORVALE_BUILD_DIR, "--prefix", prefix_.string()},
                work_.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }

  ScratchFolder work_;
  fs::path prefix_;
};

TEST_F(InstallTest, GivesExactlyTheFilesAUserLooksFor) {
  EXPECT_EQ(FilesUnder(prefix_), InstalledFiles());
  EXPECT_EQ(ReadFile(prefix_ / "share/quorvale/cat.bmp"), ReadFile(QUORVALE_CAT_BMP));
  EXPECT_EQ(ReadFile(prefix_ / "share/doc/quorvale/copyright"),
            ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "LICENSE"));
}

// The install rules' own folder of the build stays as the build left it (other tests write into
// the rest of the build while this one runs); beside the prefix nothing appears.
TEST_F(InstallTest, WritesNothingOutsideThePrefix) {
  EXPECT_EQ(ChangedSince(work_.File("marker"), fs::path(QUORVALE_BUILD_DIR) / "packaging"),
            std::set<std::string>{});
  std::set<std::string> beside = FilesUnder(work_.path());
  std::erase_if(beside, [](const std::string& file) {
    return file.rfind("prefix with space/", 0) == 0 || file == "marker";
  });
  EXPECT_TRUE(beside.empty()) << *beside.begin();
}

TEST_F(InstallTest, TheDesktopEntryRunsTheInstalledProgramInItsDataFolder) {
  const std::string entry = ReadFile(prefix_ / "share/applications/quorvale.desktop");
  EXPECT_NE(entry.find("\nExec=" + (prefix_ / "bin/quorvale").string() + " %f\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nPath=" + (prefix_ / "share/quorvale").string() + "\n"), std::string::npos)
      << entry;
  const testing::ToolRun check =
      RunTool("/usr/bin/desktop-file-validate",
              {(prefix_ / "share/applications/quorvale.desktop").string()}, work_.path());
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  EXPECT_EQ(check.out.find("error"), std::string::npos) << check.out;
}

TEST_F(InstallTest, TheInstalledProgramAnswersItsVersionFromAnyFolder) {
  const testing::ToolRun run =
      RunTool((prefix_ / "bin/quorvale").string(), {"--version"}, work_.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "quorvale " QUORVALE_VERSION "\n");
}

// From a folder of its own, by name: the picture in the install's data folder.
TEST_F(InstallTest, TheInstalledProgramShowsAPictureGivenByName) {
  fs::create_directories(work_.path() / "elsewhere");
  ExpectTheCatAndItsFirstStep((prefix_ / "bin/quorvale").string(),
                              {(prefix_ / "share/quorvale/cat.bmp").string()},
                              work_.path() / "elsewhere");
}

// What the desktop entry does from the menu: no picture, run in the data folder.
TEST_F(InstallTest, TheInstalledProgramShowsTheCatOfItsDataFolderWithoutAnArgument) {
  ExpectTheCatAndItsFirstStep((prefix_ / "bin/quorvale").string(), {}, prefix_ / "share/quorvale");
}

}  // namespace
}  // namespace quorvale::install
