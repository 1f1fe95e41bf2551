// quorvale-frames when a run cannot finish: a write that fails, a signal that ends it, a TMPDIR
// that is not there. Each stops the run in one line, or as the signal would, and leaves the
// output folder as it was and nothing of the run's own behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// The order in which a run of three steps writes its files.
const char* const kWriteOrder[] = {".quorvale-frames", "step-000.png", "step-001.png",
                                   "step-002.png",     "step-003.png", "sheet.png",
                                   "steps.tsv"};

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n") == text.size() - 1;
}

struct FullDisk {
  const char* name;
  const char* failing_file;  // the first file too large for the limit
  bool earlier_run;          // out holds a finished run before the failing one
};

void PrintTo(const FullDisk& c, std::ostream* os) { *os << c.name; }

class FullDiskTest : public ::testing::TestWithParam<FullDisk> {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  const std::vector<std::string> args_ = {"--out", "out", "--steps", "3"};
  ScratchFolder folder_;
};

// A file size limit is the full disk that every test can have: a write past it fails with EFBIG.
// The limit lets every file before the failing one through, and not that one.
TEST_P(FullDiskTest, AFailedWriteStopsTheRunInOneLineAndKeepsTheEarlierOutput) {
  const ScratchFolder sizes;  // the same run, to learn the size of each file
  fs::copy_file(QUORVALE_CAT_BMP, sizes.path() / "cat.bmp");
  ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, args_, sizes.path()).exit_code, 0);
  std::uintmax_t before_failing = 0;
  for (const char* file : kWriteOrder) {
    if (file == std::string(GetParam().failing_file)) break;
    const fs::path written = sizes.path() / "out" / file;
    if (fs::exists(written)) before_failing = std::max(before_failing, fs::file_size(written));
  }
  const std::uintmax_t failing = fs::file_size(sizes.path() / "out" / GetParam().failing_file);
  ASSERT_LT(before_failing, failing) << "no limit stops the run at " << GetParam().failing_file;

  if (GetParam().earlier_run) {
    ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, args_, folder_.path()).exit_code, 0);
  }
  const auto before = Snapshot(folder_.path());
  ToolSetup setup;
  setup.file_size_limit = failing - 1;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args_, folder_.path(), setup);

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  const std::string expected = std::string("out/") + GetParam().failing_file +
                               ": File too large; out " +
                               (GetParam().earlier_run ? "is left as it was" : "was not made");
  EXPECT_EQ(run.err, expected + "\n");
  EXPECT_EQ(Snapshot(folder_.path()), before);
  EXPECT_EQ(run.left_in_tmpdir, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
                         ::testing::Values(FullDisk{"FirstFrameIntoANewFolder", "step-000.png",
                                                    false},
                                           FullDisk{"FirstFrame", "step-000.png", true},
                                           FullDisk{"ALaterFrame", "step-002.png", true},
                                           FullDisk{"Sheet", "sheet.png", true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Interruption {
  const char* name;
  int signal;
  bool earlier_run;
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptionTest : public ::testing::TestWithParam<Interruption> {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  // True once the run is well under way: a folder of the run's holds frames.
  bool UnderWay() const {
    std::error_code error;
    bool frames = false;
    for (const auto& entry : fs::directory_iterator(folder_.path(), error)) {
      frames = frames || fs::exists(entry.path() / "step-0002.png", error);
    }
    return frames;
  }

  ScratchFolder folder_;
};

TEST_P(InterruptionTest, ASignalEndsTheRunAndLeavesNothingOfIt) {
  if (GetParam().earlier_run) {
    const ToolRun earlier =
        RunTool(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "1"}, folder_.path());
    ASSERT_EQ(earlier.exit_code, 0) << earlier.err;
  }
  const auto before = Snapshot(folder_.path());
  RunningTool tool(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "9999"}, folder_.path());
  // A guard against a tool that never gets going, not a measure of its speed.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!UnderWay() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(UnderWay()) << "the run did not get under way";
  // The picture's private folder lives as long as its frames are rendered, so it is there to be
  // removed by the signal.
  EXPECT_FALSE(fs::is_empty(tool.tmpdir()));
  ASSERT_EQ(::kill(tool.pid(), GetParam().signal), 0);
  const ToolRun run = tool.Wait();

  EXPECT_EQ(run.signal, GetParam().signal) << "exit code " << run.exit_code << ": " << run.err;
  EXPECT_EQ(run.left_in_tmpdir, std::set<std::string>{});
  EXPECT_EQ(Snapshot(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptionTest,
                         ::testing::Values(Interruption{"Interrupt", SIGINT, false},
                                           Interruption{"Terminate", SIGTERM, false},
                                           Interruption{"TerminateOverAnEarlierRun", SIGTERM,
                                                        true}),
                         [](const auto& test) { return std::string(test.param.name); });

// A tmpfs of its own, for a TMPDIR that is full or read-only; unmounted at the end.
class Tmpfs {
 public:
  Tmpfs(const fs::path& at, unsigned long flags, const std::string& options) : at_(at) {
    fs::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", flags, options.c_str()) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~Tmpfs() {
    if (error_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
  }
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  const std::string& error() const { return error_; }  // empty once mounted

 private:
  fs::path at_;
  std::string error_;
};

// Writes until the file system refuses: what a disk that has filled up looks like.
void Fill(const fs::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, '\0');
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
}

struct BadTmpdir {
  const char* name;
  unsigned long mount_flags;  // for a tmpfs at TMPDIR; 0 with no options for none
  const char* mount_options;
  std::function<void(const fs::path& tmpdir)> prepare;
  const char* line;  // {tmpdir} is TMPDIR
};

void PrintTo(const BadTmpdir& c, std::ostream* os) { *os << c.name; }

class BadTmpdirTest : public ::testing::TestWithParam<BadTmpdir> {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  ScratchFolder folder_;
  ScratchFolder beside_;  // where TMPDIR is, apart from the run's folder
};

// The one line names TMPDIR and the system's reason, and the earlier output stays as it was.
TEST_P(BadTmpdirTest, IsNamedInOneLineWithTheSystemsReason) {
  ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, {"--steps", "1"}, folder_.path()).exit_code, 0);
  const fs::path tmpdir = beside_.path() / "tmp";
  std::optional<Tmpfs> tmpfs;
  if (GetParam().mount_options != nullptr) {
    tmpfs.emplace(tmpdir, GetParam().mount_flags, GetParam().mount_options);
    if (!tmpfs->error().empty()) GTEST_SKIP() << "no tmpfs can be mounted here: " << tmpfs->error();
  }
  if (GetParam().prepare) GetParam().prepare(tmpdir);
  const auto before = Snapshot(folder_.path());
  const auto tmpdir_before = Snapshot(beside_.path());

  ToolSetup setup;
  setup.environment = {{"TMPDIR", tmpdir.string()}};
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "1"}, folder_.path(), setup);
  std::string line = GetParam().line;
  line.replace(line.find("{tmpdir}"), 8, tmpdir.string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, line + "\n");
  EXPECT_EQ(Snapshot(folder_.path()), before);
  EXPECT_EQ(Snapshot(beside_.path()), tmpdir_before) << "the run left something in TMPDIR";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTmpdirTest,
    ::testing::Values(
        BadTmpdir{"Missing", 0, nullptr, nullptr,
                  "cannot make a folder for the picture in TMPDIR={tmpdir} (No such file or "
                  "directory)"},
        BadTmpdir{"AFile", 0, nullptr,
                  [](const fs::path& tmpdir) { std::ofstream(tmpdir) << "not a folder\n"; },
                  "cannot make a folder for the picture in TMPDIR={tmpdir} (Not a directory)"},
        BadTmpdir{"ReadOnly", MS_RDONLY, "size=64k", nullptr,
                  "cannot make a folder for the picture in TMPDIR={tmpdir} (Read-only file "
                  "system)"},
        // No inode left for a folder: the first thing the run makes there fails.
        BadTmpdir{"NoRoomForAFolder", 0, "size=64k,nr_inodes=1", nullptr,
                  "cannot make a folder for the picture in TMPDIR={tmpdir} (No space left on "
                  "device)"},
        // Room for folders and short links, none for data: the picture of positions, the first
        // file the run writes there, is refused, long after the frames were written.
        BadTmpdir{"FullOfData", 0, "size=64k", Fill,
                  "cannot write the picture of positions into TMPDIR={tmpdir} (No space left "
                  "on device)"}),
    [](const auto& test) { return std::string(test.param.name); });

// Whether a run is well under way in folder: a run folder of its holds frames.
bool RunUnderWay(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (fs::exists(entry.path() / "step-0002.png", error)) return true;
  }
  return false;
}

void WaitUntilUnderWay(const fs::path& folder) {
  // A guard against a tool that never gets going, not a measure of its speed.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!RunUnderWay(folder) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::set<std::string> RunFolders(const fs::path& folder) {
  std::set<std::string> found;
  for (const std::string& name : Names(folder)) {
    if (name.rfind(".quorvale-frames-run-", 0) == 0) found.insert(name);
  }
  return found;
}

// What a snapshot holds below the entries named, and nothing else.
std::map<std::string, std::string> Only(const std::map<std::string, std::string>& snapshot,
                                        const std::set<std::string>& names) {
  std::map<std::string, std::string> kept;
  for (const auto& [path, what] : snapshot) {
    if (names.count(path.substr(0, path.find('/'))) != 0) kept.emplace(path, what);
  }
  return kept;
}

class LeftoverTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  // A folder holding the given files, each with its own name in it.
  void Plant(const std::string& name, const std::vector<std::string>& files) const {
    fs::create_directories(folder_.path() / name);
    for (const std::string& file : files) std::ofstream(folder_.path() / name / file) << file;
  }

  ScratchFolder folder_;
};

// SIGKILL gives the tool no chance to tidy up; the next run beside it does. Folders that only
// look like a dead run's are left as they are.
TEST_F(LeftoverTest, ALaterRunRemovesWhatAKilledRunLeftAndNothingElse) {
  {
    RunningTool killed(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "9999"}, folder_.path());
    WaitUntilUnderWay(folder_.path());
    ASSERT_TRUE(RunUnderWay(folder_.path())) << "the run did not get under way";
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    EXPECT_EQ(killed.Wait().signal, SIGKILL);
  }
  const std::set<std::string> dead = RunFolders(folder_.path());
  ASSERT_EQ(dead.size(), 1u) << "the killed run left no folder to remove";

  const std::set<std::string> look_alikes = {
      ".quorvale-frames-run-Notes1",    // stamped, but with a file of the user's
      ".quorvale-frames-run-NoStmp",    // the tool's files, but no stamp
      ".quorvale-frames-run-toolong1",  // not a name mkdtemp gives
      ".quorvale-frames-run-Linked",    // a link to a folder that would qualify
      "elsewhere"};
  Plant(".quorvale-frames-run-Notes1", {".quorvale-frames", "step-000.png", "notes.txt"});
  Plant(".quorvale-frames-run-NoStmp", {"step-000.png", "sheet.png"});
  Plant(".quorvale-frames-run-toolong1", {".quorvale-frames", "step-000.png"});
  Plant("elsewhere", {".quorvale-frames", "step-000.png"});
  fs::create_directory_symlink("elsewhere", folder_.path() / ".quorvale-frames-run-Linked");
  const auto planted = Only(Snapshot(folder_.path()), look_alikes);

  const ToolRun run =
      RunTool(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "1"}, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::set<std::string> expected = look_alikes;
  expected.insert({"cat.bmp", "out"});
  EXPECT_EQ(Names(folder_.path()), expected);
  EXPECT_EQ(Only(Snapshot(folder_.path()), look_alikes), planted);
}

// A run that is still at work holds its folder, and a run beside it leaves that alone.
TEST_F(LeftoverTest, ARunStillAtWorkKeepsItsFolder) {
  RunningTool working(QUORVALE_FRAMES_EXE, {"--out", "a", "--steps", "9999"}, folder_.path());
  WaitUntilUnderWay(folder_.path());
  ASSERT_TRUE(RunUnderWay(folder_.path())) << "the run did not get under way";
  const std::set<std::string> at_work = RunFolders(folder_.path());
  ASSERT_EQ(at_work.size(), 1u);

  const ToolRun beside =
      RunTool(QUORVALE_FRAMES_EXE, {"--out", "b", "--steps", "1"}, folder_.path());
  ASSERT_EQ(beside.exit_code, 0) << beside.err;
  EXPECT_EQ(RunFolders(folder_.path()), at_work);
  ASSERT_EQ(::kill(working.pid(), SIGTERM), 0);
  EXPECT_EQ(working.Wait().signal, SIGTERM) << "the run at work did not go on";
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"cat.bmp", "b"}));
}

// The picture's folders in a TMPDIR of the test's own.
std::set<std::string> PictureFolders(const fs::path& tmpdir) {
  std::set<std::string> found;
  for (const std::string& name : Names(tmpdir)) {
    if (name.rfind("quorvale-frames-", 0) == 0) found.insert(name);
  }
  return found;
}

// A killed run leaves the picture's folder in TMPDIR, where only a later run can remove it; one
// that a live run holds, or that holds anything but a picture, stays.
TEST_F(LeftoverTest, ALaterRunRemovesThePictureFolderAKilledRunLeftInTmpdir) {
  const ScratchFolder tmpdir;
  ToolSetup setup;
  setup.environment = {{"TMPDIR", tmpdir.path().string()}};
  {
    RunningTool killed(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "9999"}, folder_.path(),
                       setup);
    WaitUntilUnderWay(folder_.path());
    ASSERT_TRUE(RunUnderWay(folder_.path())) << "the run did not get under way";
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    EXPECT_EQ(killed.Wait().signal, SIGKILL);
  }
  const std::set<std::string> left_by_the_killed = PictureFolders(tmpdir.path());
  ASSERT_EQ(left_by_the_killed.size(), 1u) << "the killed run left no folder";
  const std::set<std::string> look_alikes = {"quorvale-frames-Notes1", "quorvale-frames-toolong1",
                                             "quorvale-frames-Empty1"};
  fs::create_directories(tmpdir.path() / "quorvale-frames-Notes1");
  std::ofstream(tmpdir.path() / "quorvale-frames-Notes1" / "notes.txt") << "mine\n";
  fs::create_symlink("../cat.bmp", tmpdir.path() / "quorvale-frames-Notes1" / "cat.bmp");
  fs::create_directories(tmpdir.path() / "quorvale-frames-toolong1");
  fs::create_symlink("../cat.bmp", tmpdir.path() / "quorvale-frames-toolong1" / "cat.bmp");
  fs::create_directories(tmpdir.path() / "quorvale-frames-Empty1");  // as a run sets one up

  // The next run removes the dead one's folder as it starts, and leaves the look-alikes.
  RunningTool working(QUORVALE_FRAMES_EXE, {"--out", "a", "--steps", "9999"}, folder_.path(),
                      setup);
  // Until its own folder is there: it made that after looking for dead ones. A guard against a
  // tool that never gets going, not a measure of its speed.
  std::set<std::string> known = look_alikes;
  known.insert(*left_by_the_killed.begin());
  const auto has_its_own = [&] {
    for (const std::string& name : PictureFolders(tmpdir.path())) {
      if (known.count(name) == 0) return true;
    }
    return false;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!has_its_own() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(has_its_own()) << "the run did not get under way";
  const std::set<std::string> with_working = PictureFolders(tmpdir.path());
  EXPECT_EQ(with_working.count(*left_by_the_killed.begin()), 0u) << "the dead run's is there";
  EXPECT_EQ(with_working.size(), look_alikes.size() + 1);
  for (const std::string& name : look_alikes) EXPECT_EQ(with_working.count(name), 1u) << name;

  // A run beside it leaves the working run's folder alone.
  const ToolRun beside =
      RunTool(QUORVALE_FRAMES_EXE, {"--out", "b", "--steps", "1"}, folder_.path(), setup);
  ASSERT_EQ(beside.exit_code, 0) << beside.err;
  EXPECT_EQ(PictureFolders(tmpdir.path()), with_working);
  ASSERT_EQ(::kill(working.pid(), SIGTERM), 0);
  EXPECT_EQ(working.Wait().signal, SIGTERM) << "the run at work did not go on";
  EXPECT_EQ(PictureFolders(tmpdir.path()), look_alikes);
}

// A machine short of memory: period.gif's palette is the first to need more than there is, and
// the line says so rather than naming another cause.
TEST(OutOfMemoryTest, ThePalettesFailureSaysOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address space limit";
#else
  const ScratchFolder folder;
  WriteBmp24((folder.path() / "cat.bmp").string(),
             RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 200));
  // The shell's own ulimit, as a user would set it; the tool is its $0.
  const ToolRun run =
      RunTool("/bin/sh", {"-c", "ulimit -v 200000 && exec \"$0\" --steps 5", QUORVALE_FRAMES_EXE},
              folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("period.gif"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(out of memory)"), std::string::npos) << run.err;
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"cat.bmp"});
#endif
}

}  // namespace
}  // namespace quorvale::testing
