// quorvale.exe's launcher under Wine: its answers to the command line, and a picture given by name
// (what dropping a file on the .exe does) shown from a private folder of the user's temporary
// folder, by a Z:\ path with spaces and more than ASCII in it, every line naming the user's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/picture.h"
#include "tests/e2e/stderr_check.h"
#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

const char kPictureFolder[] = "Bilder f\xC3\xBCr dich";  // "für", in UTF-8

// The Windows spelling of a path of this machine: Wine's Z: drive is its root.
std::string ZPath(const fs::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// The launcher's private folders in the users' temporary folders of the prefix.
std::vector<fs::path> StandInFolders() {
  std::vector<fs::path> found;
  std::error_code error;
  const fs::path users = fs::path(Environment("WINEPREFIX")) / "drive_c" / "users";
  for (const auto& user : fs::directory_iterator(users, error)) {
    for (const auto& entry : fs::directory_iterator(user.path() / "Temp", error)) {
      if (entry.path().filename().string().rfind("quorvale-picture-", 0) == 0) {
        found.push_back(entry.path());
      }
    }
  }
  return found;
}

fs::path UsersTemp() {
  std::error_code error;
  const fs::path users = fs::path(Environment("WINEPREFIX")) / "drive_c" / "users";
  for (const auto& user : fs::directory_iterator(users, error)) {
    if (fs::is_directory(user.path() / "Temp") && user.path().filename() != "Public") {
      return user.path() / "Temp";
    }
  }
  return fs::path();
}

class LauncherOnWine : public WineProgramTest {
 protected:
  void SetUp() override {
    WineProgramTest::SetUp();
    for (const fs::path& left : StandInFolders()) fs::remove_all(left);
  }

  // The launcher run to its end; the name's bytes reach Wine as UTF-8.
  std::optional<int> RunToEnd(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {Environment("QUORVALE_EXE")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildLaunch launch = Launch(command);
    launch.set.push_back({"LANG", "C.UTF-8"});
    program_ = Start(launch);
    EXPECT_TRUE(program_->Started());
    return program_->WaitForExit(kWaits.exit);
  }
};

TEST_F(LauncherOnWine, AnswersHelpVersionAndAnUnknownOption) {
  const std::string usage = "usage: quorvale [PICTURE]\n";
  struct Case {
    std::vector<std::string> arguments;
    int code;
    std::string out_starts;
    std::string err_starts;
  };
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"--version"}, 0, "quorvale " + Environment("QUORVALE_VERSION") + "\n", ""},
      {{"--bogus"}, 2, "", "quorvale: unknown option '--bogus'\n" + usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    EXPECT_EQ(RunToEnd(c.arguments), std::optional<int>(c.code));
    EXPECT_EQ(Stdout().substr(0, c.out_starts.size()), c.out_starts) << Stdout();
    EXPECT_EQ(Stderr().substr(0, c.err_starts.size()), c.err_starts) << Stderr();
    if (c.out_starts.empty()) {
      EXPECT_EQ(Stdout(), "");
    }
    if (c.err_starts.empty()) {
      EXPECT_EQ(Stderr(), "");
    }
  }
}

TEST_F(LauncherOnWine, APictureThatCannotBeShownIsNamedAsTheUserGaveIt) {
  const fs::path folder = work_.path() / kPictureFolder;
  fs::create_directories(folder / "Urlaub 2");
  WriteFile(folder / "notiz 1.png", "not a picture\n");
  struct Case {
    std::string given;
    std::string line;
  };
  const Case cases[] = {
      {ZPath(folder / "fehlt 1.png"),
       ZPath(folder / "fehlt 1.png") + ": no such file in " + ZPath(folder) + "\n"},
      {ZPath(folder / "Urlaub 2"), ZPath(folder / "Urlaub 2") + ": is a directory\n"},
      {std::string(kPictureFolder) + "\\notiz 1.png",
       std::string(kPictureFolder) + "\\notiz 1.png: not a picture this program can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(RunToEnd({c.given}), std::optional<int>(1));
    EXPECT_EQ(Stderr().substr(0, c.line.size()), c.line);
    EXPECT_TRUE(IsOneLineStartingWith(Stderr(), c.given + ": "));
    EXPECT_EQ(Stderr().find("quorvale-picture-"), std::string::npos) << Stderr();
    EXPECT_TRUE(StandInFolders().empty());
  }
}

// Dropped on the .exe from the file manager, the program has no stderr: the launcher shows the
// line, naming the user's file, in the program's box (read back by Windows itself).
TEST_F(LauncherOnWine, WithoutStderrAPictureThatCannotBeShownIsNamedInABox) {
  // Wine's start runs a program by its Unix path from the program's own folder, so the copy is
  // run by its name from the test's folder.
  fs::copy_file(Environment("QUORVALE_EXE"), work_.File("quorvale.exe"));
  ChildLaunch launch = Launch({"start", "/wait", "quorvale.exe", "fehlt.png"});
  launch.set.push_back({"LANG", "C.UTF-8"});
  program_ = Start(launch);
  ASSERT_TRUE(program_->Started());
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->WaitForWindowNamed("MyApp", kWaits.window_ms)) << "no box: " << Stderr();
  const std::unique_ptr<ChildProcess> asked =
      Start(Launch({Environment("QUORVALE_QUERY_EXE"), "box", "MyApp"}));
  ASSERT_TRUE(asked->Started());
  EXPECT_EQ(asked->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
  const std::string box = Stdout();
  EXPECT_EQ(box.rfind("text=fehlt.png: no such file in ", 0), 0u) << box;
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(1));
  EXPECT_TRUE(StandInFolders().empty());
}

// Beside a cat.bmp that is no picture, so only the named one can be what the window shows.
TEST_F(LauncherOnWine, ShowsAPictureGivenByItsZPathThenOneStepAndLeavesNoFolder) {
  fs::create_directories(work_.path() / kPictureFolder);
  const fs::path picture = work_.path() / kPictureFolder / "Katze 1.bmp";
  fs::copy_file(QUORVALE_CAT_BMP, picture);
  WriteFile(work_.File("cat.bmp"), "not the picture to show\n");
  ChildLaunch launch = Launch({Environment("QUORVALE_EXE"), ZPath(picture)});
  launch.set.push_back({"LANG", "C.UTF-8"});
  program_ = Start(launch);
  ASSERT_TRUE(program_->Started());
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->WaitForWindowNamed(kCaption, kWaits.window_ms)) << Stderr();
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(seeded, {}, kWaits.first_frame));
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(
      testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded}, kWaits.step));
  EXPECT_EQ(StandInFolders().size(), 1u);
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
  EXPECT_EQ(Stderr(), "");
  EXPECT_TRUE(StandInFolders().empty());
}

// A killed run's folder goes at the next start; folders that are not such a leftover stay.
TEST_F(LauncherOnWine, TheNextStartRemovesOnlyAKilledRunsFolder) {
  const fs::path temp = UsersTemp();
  ASSERT_FALSE(temp.empty());
  fs::create_directories(temp / "quorvale-picture-killed");
  WriteFile(temp / "quorvale-picture-killed" / "cat.bmp", ReadFile(QUORVALE_CAT_BMP));
  fs::create_directories(temp / "quorvale-picture-userss");
  WriteFile(temp / "quorvale-picture-userss" / "notes.txt", "mine\n");
  EXPECT_EQ(RunToEnd({"fehlt.png"}), std::optional<int>(1));
  EXPECT_FALSE(fs::exists(temp / "quorvale-picture-killed"));
  EXPECT_TRUE(fs::exists(temp / "quorvale-picture-userss" / "notes.txt"));
  fs::remove_all(temp / "quorvale-picture-userss");
}

}  // namespace
}  // namespace quorvale::e2e
