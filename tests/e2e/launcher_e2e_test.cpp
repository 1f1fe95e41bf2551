// The launcher in front of the real program: its answers to the command line, a picture given by
// name shown from a private folder, every line naming the user's file, and that folder gone after
// every way the program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/stderr_check.h"

namespace quorvale::e2e {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

// A reference, so the free-standing tests run on the same time limits that NamedPictureOnX hands
// to its base class.
constexpr const Waits& kWaits = kLinuxWaits;

// The private folders of the launcher under tmpdir.
std::vector<std::string> StandInFolders(const fs::path& tmpdir) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(tmpdir, error)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "quorvale-picture-x" counts, "old-quorvale-picture-x" does not.
    if (name.rfind("quorvale-picture-", 0) == 0) found.push_back(name);
  }
  return found;
}

// Whether a process of this machine has folder as its current one: the program in its stand-in
// folder.
bool AnyProcessWorksIn(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    // Entries of /proc that are no process have no cwd link, and some processes may not be looked
    // into; both set error and are passed over. The link is compared as text, so folder has to be
    // spelled as the kernel spells it: absolute, with symbolic links resolved.
    const auto cwd = fs::read_symlink(entry.path() / "cwd", error);
    if (!error && cwd == folder) return true;
  }
  return false;
}

struct Finished {
  // Empty when the child was still running at the time limit or was ended by a signal, so a
  // comparison with an expected code fails in both cases.
  std::optional<int> code;
  std::string out;
  std::string err;
};

// The launcher run to its end from folder, with no display, so that a start it should not make
// fails at once.
Finished RunToEnd(const ScratchFolder& folder, const std::vector<std::string>& arguments) {
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.arguments = arguments;
  launch.working_directory = folder.path();
  launch.set = {{"TMPDIR", folder.File("tmp")}};
  launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  launch.stdout_path = folder.File("stdout.txt");
  launch.stderr_path = folder.File("stderr.txt");
  // Has to come before the ChildProcess below, whose construction starts the launcher with this
  // folder as its TMPDIR.
  fs::create_directories(folder.File("tmp"));
  ChildProcess child(launch);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function has
  // to return one.
  EXPECT_TRUE(child.Started());
  Finished run;
  run.code = child.WaitForExit(kWaits.exit);
  // The files are read after the wait, when the launcher has written all it will. The texts are
  // copies, so a second run in the same folder leaves an earlier Finished as it was.
  run.out = ReadFile(folder.File("stdout.txt"));
  run.err = ReadFile(folder.File("stderr.txt"));
  return run;
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  std::string out_starts;  // empty: nothing on stdout
  std::string err_starts;  // empty: nothing on stderr
};

class LauncherAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(LauncherAnswers, WithoutOpeningAWindow) {
  ScratchFolder folder;
  const Finished run = RunToEnd(folder, GetParam().arguments);
  EXPECT_EQ(run.code, std::optional<int>(GetParam().code));
  // An empty start needs a branch of its own: every text begins with the empty string, so the
  // prefix comparison would accept any output where none is wanted.
  const auto expect_start = [](const std::string& text, const std::string& start) {
    if (start.empty()) {
      EXPECT_EQ(text, "");
    } else {
      // Cutting at position 0 is valid for a text of any length; one shorter than start simply
      // compares unequal, and the whole text is printed.
      EXPECT_EQ(text.substr(0, start.size()), start) << text;
    }
  };
  expect_start(run.out, GetParam().out_starts);
  expect_start(run.err, GetParam().err_starts);
}

// The first line of the usage, which is enough for a comparison by prefix. It goes to stdout with
// code 0 when asked for, and to stderr after the complaint with code 2. A std::string, so that the
// cases can append it to a literal.
const std::string kUsage = "usage: quorvale [PICTURE]\n";

// The name of each case becomes part of a test name, so it must be unique and made of letters and
// digits. HelpAfterAPicture names a file that is not there: --help still wins, with code 0 and
// nothing on stderr.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, LauncherAnswers,
    ::testing::Values(
        AnswerCase{"Help", {"--help"}, 0, kUsage, ""},
        AnswerCase{"ShortHelp", {"-h"}, 0, kUsage, ""},
        AnswerCase{"HelpAfterAPicture", {"missing.png", "--help"}, 0, kUsage, ""},
        AnswerCase{"Version", {"--version"}, 0, "quorvale " QUORVALE_VERSION "\n", ""},
        AnswerCase{"ShortVersion", {"-v"}, 0, "quorvale " QUORVALE_VERSION "\n", ""},
        AnswerCase{
            "UnknownOption", {"--bogus"}, 2, "", "quorvale: unknown option '--bogus'\n" + kUsage},
        AnswerCase{"UnknownShortOption",
                   {"-x", "cat.bmp"},
                   2,
                   "",
                   "quorvale: unknown option '-x'\n" + kUsage},
        AnswerCase{"TwoPictures",
                   {"a.png", "b.png"},
                   2,
                   "",
                   "quorvale: one picture at most, but 'b.png' is a second\n" + kUsage},
        AnswerCase{"EmptyName", {""}, 2, "", "quorvale: the picture's name is empty\n" + kUsage}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The parameterized tests are registered as CommandLine/LauncherAnswers, so a plain TEST can use
// the bare name. The cases above compare beginnings; here the whole of stderr must be the
// complaint followed by the full text that --help prints.
TEST(LauncherAnswers, ItsUsageIsWholeAfterAnUnknownOption) {
  ScratchFolder folder;
  const Finished help = RunToEnd(folder, {"--help"});
  const Finished wrong = RunToEnd(folder, {"--bogus"});
  EXPECT_EQ(wrong.err, "quorvale: unknown option '--bogus'\n" + help.out);
}

// A picture given by name that cannot be shown: one line naming it as given, the same reason a
// cat.bmp of that kind gets, and no trace of the stand-in.
struct BadNamedCase {
  const char* name;
  std::string given;  // relative to the folder it runs from
  // Is handed the "in" folder itself, while given is relative to the folder above it: a file made
  // as in / "notes.png" is given as "in/notes.png".
  std::function<void(const fs::path& folder)> make;
  // What must follow the given name and a colon. For the case Folder the line has to begin with
  // "in: is a dir".
  std::string reason_starts;
};

class BadNamedPicture : public ::testing::TestWithParam<BadNamedCase> {};

TEST_P(BadNamedPicture, EndsWithOneLineNamingTheUsersFile) {
  ScratchFolder folder;
  fs::create_directories(folder.path() / "in");
  GetParam().make(folder.path() / "in");
  // Unlike RunToEnd, this run has a display, so a missing window system cannot be what ends it.
  XvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().empty());
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.arguments = {GetParam().given};
  launch.working_directory = folder.path();
  launch.set = {{"DISPLAY", xvfb.Display()}, {"TMPDIR", folder.File("tmp")}};
  launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  launch.stderr_path = folder.File("stderr.txt");
  fs::create_directories(folder.File("tmp"));
  ChildProcess program(launch);
  ASSERT_TRUE(program.Started());
  // A picture that cannot be shown ends with 1, while a command line that is refused ends with 2.
  EXPECT_EQ(program.WaitForExit(kWaits.exit), std::optional<int>(1));
  const std::string written = ReadFile(folder.File("stderr.txt"));
  EXPECT_TRUE(IsOneLineStartingWith(written, GetParam().given + ": " + GetParam().reason_starts));
  EXPECT_EQ(written.find("cat.bmp"), std::string::npos) << written;
  EXPECT_EQ(written.find("quorvale-picture-"), std::string::npos) << written;
  EXPECT_TRUE(StandInFolders(folder.File("tmp")).empty());
}

// The reason for Missing stops before the folder, whose path differs from run to run; the test
// after these checks the full line. The link's target is relative to the link, so it points to
// in/gone.png, which is not made.
INSTANTIATE_TEST_SUITE_P(
    Files, BadNamedPicture,
    ::testing::Values(
        BadNamedCase{"Missing", "in/photo.jpg", [](const fs::path&) {}, "no such file in "},
        BadNamedCase{"Folder", "in", [](const fs::path&) {}, "is a dir"},
        BadNamedCase{"Text", "in/notes.png",
                     [](const fs::path& in) { WriteFile(in / "notes.png", "not a picture\n"); },
                     "not a picture this program can read"},
        BadNamedCase{"LinkToAMissingFile", "in/link.png",
                     [](const fs::path& in) { fs::create_symlink("gone.png", in / "link.png"); },
                     "points to a missing file"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(BadNamedPicture, AMissingPictureIsLookedForWhereTheUserSaid) {
  ScratchFolder folder;
  fs::create_directories(folder.path() / "in");
  fs::create_directories(folder.File("tmp"));
  XvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().empty());
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.arguments = {"in/photo.jpg"};
  launch.working_directory = folder.path();
  launch.set = {{"DISPLAY", xvfb.Display()}, {"TMPDIR", folder.File("tmp")}};
  launch.stderr_path = folder.File("stderr.txt");
  ChildProcess program(launch);
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.WaitForExit(kWaits.exit), std::optional<int>(1));
  EXPECT_EQ(ReadFile(folder.File("stderr.txt")),
            "in/photo.jpg: no such file in " + (folder.path() / "in").string() + "\n");
}

// With stderr closed the failure goes to a box, as the program's own does; the launcher shows it
// once the program has ended, so closing it ends the run.
TEST(BadNamedPicture, WithStderrClosedIsShownInABoxAndEndsWithOne) {
  ScratchFolder folder;
  fs::create_directories(folder.File("tmp"));
  XvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().empty());
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.arguments = {"missing.png"};
  launch.working_directory = folder.path();
  launch.set = {{"DISPLAY", xvfb.Display()}, {"TMPDIR", folder.File("tmp")}};
  launch.stderr_path = "";
  ChildProcess program(launch);
  ASSERT_TRUE(program.Started());
  // Declared after xvfb, so it is destroyed first and its connection closes while the server still
  // runs.
  XWindowProbe probe(xvfb.Display());
  ASSERT_TRUE(probe.WaitForWindowNamed("MyApp", kWaits.window_ms)) << "no message box";
  EXPECT_TRUE(StandInFolders(folder.File("tmp")).empty());
  probe.RequestClose();
  EXPECT_EQ(program.WaitForExit(kWaits.exit), std::optional<int>(1));
}

// A picture given by name, in a folder whose name has spaces and more than ASCII, while the
// folder the program runs from holds a cat.bmp that is no picture: only the named one may show.
class NamedPictureOnX : public ProgramWindowTest {
 protected:
  NamedPictureOnX() : ProgramWindowTest(kLinuxWaits) {}

  void SetUp() override {
    ProgramWindowTest::SetUp();
    tmpdir_ = work_.path() / "tmp";
    fs::create_directories(tmpdir_);
    fs::create_directories(work_.path() / "Bilder für dich");
    fs::copy_file(QUORVALE_CAT_BMP, work_.path() / "Bilder für dich" / "Katze 1.bmp");
    WriteFile(work_.File("cat.bmp"), "not the picture to show\n");
  }

  // Returns once the seed picture is on the screen, so a test can count on a live program from
  // there on. Its assertions leave only this function, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void Start() {
    ChildLaunch launch;
    launch.program = QUORVALE_EXECUTABLE;
    launch.arguments = {"Bilder für dich/Katze 1.bmp"};
    launch.working_directory = work_.path();
    launch.set = {{"DISPLAY", xvfb_.Display()}, {"TMPDIR", tmpdir_.string()}};
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    launch.stderr_path = work_.File("stderr.txt");
    // The new child is started before the assignment destroys an old one, so a test that starts
    // twice has to reset program_ in between if the first must be gone.
    program_ = std::make_unique<ChildProcess>(launch);
    ASSERT_TRUE(program_->Started());
    probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
    ASSERT_TRUE(probe_->Connected());
    // The child is the launcher, and the window belongs to the program it starts, so the search
    // goes by caption and not by PID.
    ASSERT_TRUE(probe_->WaitForWindowNamed(kCaption, kWaits.window_ms))
        << "no window; stderr: " << Stderr();
    ASSERT_NO_FATAL_FAILURE(
        WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame));
  }

  fs::path tmpdir_;
};

TEST_F(NamedPictureOnX, ShowsThePictureThenTakesOneStep) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  // The step is taken on the small picture and the result magnified; the other way round, single
  // pixels would move instead of whole blocks.
  WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded},
                 kWaits.step);
  EXPECT_EQ(StandInFolders(tmpdir_).size(), 1u);
}

TEST_F(NamedPictureOnX, ItsFolderIsGoneAfterTheWindowIsClosed) {
  ASSERT_NO_FATAL_FAILURE(Start());
  probe_->RequestClose();
  // The exit is waited for first. The launcher has to remove the folder before it ends, so the
  // next check needs no polling.
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
  EXPECT_TRUE(StandInFolders(tmpdir_).empty());
  EXPECT_EQ(Stderr(), "");
}

TEST_F(NamedPictureOnX, ItsFolderIsGoneAfterSigterm) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Goes to the launcher alone. Code 0 means it ended by itself, since a child ended by the signal
  // would give an empty result.
  program_->Signal(SIGTERM);
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
  EXPECT_TRUE(StandInFolders(tmpdir_).empty());
}

TEST_F(NamedPictureOnX, AfterSigkillTheNextStartRemovesItsFolder) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::string> left = StandInFolders(tmpdir_);
  ASSERT_EQ(left.size(), 1u);
  // SIGKILL cannot be caught, so the launcher gets no chance to remove its folder.
  program_->Signal(SIGKILL);
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::nullopt);
  program_.reset();
  // The program itself follows its launcher, and holds the folder until it has ended.
  const fs::path folder = tmpdir_ / left[0];
  const auto deadline = std::chrono::steady_clock::now() + kWaits.exit;
  while (AnyProcessWorksIn(folder) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kWaits.poll);
  }
  ASSERT_FALSE(AnyProcessWorksIn(folder)) << "the program outlived its launcher";
  // The same name is still there, so its removal can be credited to the next start.
  EXPECT_EQ(StandInFolders(tmpdir_), left);
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::string> now = StandInFolders(tmpdir_);
  // One folder under a new name shows both halves: had the old one stayed, there would be two.
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now, left);
}

TEST_F(NamedPictureOnX, AFolderOfALiveRunIsLeftToIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::string> first = StandInFolders(tmpdir_);
  ScratchFolder other;
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  // This run shares the TMPDIR but ends by itself with code 1, so whatever it does to the other
  // folders is done when they are listed again.
  launch.arguments = {"missing.png"};
  launch.working_directory = other.path();
  launch.set = {{"DISPLAY", xvfb_.Display()}, {"TMPDIR", tmpdir_.string()}};
  ChildProcess second(launch);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForExit(kWaits.exit), std::optional<int>(1));
  // Equal lists mean that the second run neither removed the first one's folder nor left one of
  // its own.
  EXPECT_EQ(StandInFolders(tmpdir_), first);
  // The first program must also still work: it takes its step after the second run has come and
  // gone.
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification),
                     {testing::Magnify(seed_, kMagnification)}, kWaits.step));
}

}  // namespace
}  // namespace quorvale::e2e
