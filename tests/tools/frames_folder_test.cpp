// quorvale-frames and the files already in its way: it writes only new files, into a folder that
// is new, empty or its own, replaces an earlier run of its own as a whole, and never writes over
// its input, a link or a file of the user's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// RunNames lists this name too, so each exact comparison of an output folder also checks that the
// run left this file.
const char kStamp[] = ".quorvale-frames";

// The last step is included: RunNames(2) holds the five fixed names and step-000.png to
// step-002.png, eight in all. Tests compare the whole set, so a leftover file fails them as surely
// as a missing one.
std::set<std::string> RunNames(int steps) {
  std::set<std::string> names = {kStamp, "sheet.png", "period.webp", "period.gif", "steps.tsv"};
  for (int step = 0; step <= steps; ++step) {
    char name[32];
    // %03d pads to three digits but cuts nothing, so step 1000 would be step-1000.png. The longest
    // int still fits in the 32 bytes.
    std::snprintf(name, sizeof name, "step-%03d.png", step);
    names.insert(name);
  }
  return names;
}

// The temporary stream is closed at the end of the statement, so the text is in the file before a
// caller takes a snapshot or starts the tool. An existing file is overwritten.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// The first line break must also be the last character: "a\n" passes, while "a", "a\r\n" and
// "a\nb\n" do not. The empty text is ruled out first because size() - 1 would wrap around to npos,
// which is also what the search returns, and the two would compare equal.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n") == text.size() - 1;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class FramesFolderTest : public ::testing::Test {
 protected:
  // The picture for every run without --picture. Tests that list the whole scratch folder
  // therefore expect cat.bmp in it.
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  // Hands back the result unchecked, so that a test can expect a refusal; RunInto is for runs that
  // must succeed.
  ToolRun Run(std::vector<std::string> args) const {
    return RunTool(QUORVALE_FRAMES_EXE, args, folder_.path());
  }
  // A finished run of the tool's own into out.
  void RunInto(const std::string& out, int steps) const {
    const ToolRun run = Run({"--out", out, "--steps", std::to_string(steps)});
    // A failure here marks the test as failed but returns only from RunInto; the calling test goes
    // on with its next line.
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  fs::path Path(const std::string& name) const { return folder_.path() / name; }

  ScratchFolder folder_;
};

// What a user may have put where the run would write, and what the refusal must say.
struct Planted {
  // Also the end of the test's name, so it must be unique in the suite and made of letters, digits
  // or underscores.
  const char* name;
  bool earlier_run;  // out holds a finished run of the tool's own before the planting
  // Called once out exists and before the snapshot, so what it plants is part of the state that
  // must survive.
  std::function<void(const fs::path& out)> plant;
  std::vector<std::string> args;
  std::vector<std::string> words;  // each must be in the one line on stderr
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Planted; without
// it a failing case would be printed as raw bytes.
void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

class PlantedTest : public FramesFolderTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedTest, IsRefusedInOneLineAndNothingChanges) {
  const fs::path out = Path("out");
  // The target of the planted links. It lies outside out but inside the snapshot, so a write
  // through a link shows up as a change.
  WriteText(Path("victim.txt"), "the user's own words\n");
  if (GetParam().earlier_run) {
    RunInto("out", 2);
  } else {
    fs::create_directories(out);
  }
  GetParam().plant(out);
  // Taken after the planting and before the run: any earlier and the planted files themselves
  // would count as changes. It covers the scratch folder as a whole, with out, the picture and
  // victim.txt.
  const auto before = Snapshot(folder_.path());

  const ToolRun run = Run(GetParam().args);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  for (const std::string& word : GetParam().words) {
    EXPECT_NE(run.err.find(word), std::string::npos) << "no '" << word << "' in " << run.err;
  }
  EXPECT_EQ(Snapshot(folder_.path()), before) << "the run changed what was there";
}

// Without an earlier run, a link or a user's file in out gets the folder refused as a whole; after
// one, the message names the single link. Where the picture itself lies in out, the message must
// be about the picture, even though out then also holds a file the tool did not write.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedTest,
    ::testing::Values(
        Planted{
            "LinkAsAFrame",
            false,
            [](const fs::path& out) { fs::create_symlink("../victim.txt", out / "step-001.png"); },
            {"--out", "out", "--steps", "2"},
            {"out: holds files this tool did not write"}},
        Planted{"UsersFilesWithTheToolsNames",
                false,
                [](const fs::path& out) {
                  WriteText(out / "step-000.png", "the user's frame");
                  WriteText(out / "sheet.png", "the user's sheet");
                  WriteText(out / "steps.tsv", "the user's table");
                },
                {"--out", "out", "--steps", "2"},
                {"out: holds files this tool did not write"}},
        Planted{"LinkAsAFrameOfAnEarlierRun",
                true,
                [](const fs::path& out) {
                  // The frame has to go first, as create_symlink fails on a name that is taken.
                  // The target is relative to the link's own folder, so ../victim.txt is the file
                  // beside out.
                  fs::remove(out / "step-001.png");
                  fs::create_symlink("../victim.txt", out / "step-001.png");
                },
                {"--out", "out", "--steps", "2"},
                {"out/step-001.png: is a link, not a file this tool wrote"}},
        Planted{"LinkAsTheTableOfAnEarlierRun",
                true,
                [](const fs::path& out) {
                  fs::remove(out / "steps.tsv");
                  fs::create_symlink("../victim.txt", out / "steps.tsv");
                },
                {"--out", "out", "--steps", "2"},
                {"out/steps.tsv: is a link, not a file this tool wrote"}},
        Planted{"PictureIsTheSheet",
                false,
                [](const fs::path& out) { fs::copy_file(QUORVALE_CAT_BMP, out / "sheet.png"); },
                {"--picture", "out/sheet.png", "--out", "out", "--steps", "2"},
                {"out/sheet.png: the run would write over it in out"}},
        Planted{"PictureIsAFrame",
                false,
                [](const fs::path& out) { fs::copy_file(QUORVALE_CAT_BMP, out / "step-000.png"); },
                {"--picture", "out/step-000.png", "--out", "out", "--steps", "2"},
                {"out/step-000.png: the run would write over it in out"}},
        Planted{"PictureLinksToAFrameOfAnEarlierRun",
                true,
                [](const fs::path& out) {
                  // The path given as --picture lies outside out; only following the link shows
                  // that the run would replace its own input. Step 1 is within --steps 1, so the
                  // frame is one this run writes.
                  fs::create_symlink(out / "step-001.png", out.parent_path() / "seed.png");
                },
                {"--picture", "seed.png", "--out", "out", "--steps", "1"},
                {"seed.png: the run would write over it in out"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The path once, with the reason: not the path twice and a generic "cannot open".
TEST_F(FramesFolderTest, AFolderNamedLikeAFrameIsNamedOnceWithWhatItIs) {
  RunInto("out", 2);
  // create_directory cannot replace a file, so the frame makes room first.
  fs::remove(Path("out/step-002.png"));
  fs::create_directory(Path("out/step-002.png"));
  const ToolRun run = Run({"--out", "out", "--steps", "2"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  // Counts the bare file name, so a second mention is caught whether it is spelled relative to the
  // folder or in full.
  EXPECT_EQ(Count(run.err, "step-002.png"), 1u) << run.err;
  EXPECT_NE(run.err.find("out/step-002.png: is a folder"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(Path("out/step-002.png")));
}

// Two runs into one folder: the second replaces the first as a whole.
TEST_F(FramesFolderTest, ALaterShorterRunOfAnotherPictureReplacesTheWholeEarlierRun) {
  // A picture other than the cat, so that a frame or table row kept from the first run cannot pass
  // for one of the second.
  const Pixels noise = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 7177);
  WriteBmp24(Path("noise.bmp").string(), noise);
  ASSERT_EQ(Run({"--picture", "noise.bmp", "--out", "out", "--steps", "12"}).exit_code, 0);
  // Makes sure there is something to clear away: steps 4 to 12 must be gone after the run to step
  // 3.
  ASSERT_EQ(Names(Path("out")), RunNames(12));

  const ToolRun run = Run({"--out", "out", "--steps", "3"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Names(Path("out")), RunNames(3));
  const Pixels cat = ReadPicture(QUORVALE_CAT_BMP);
  // Three map steps for step 3, then each pixel as a 4 x 4 block. The second run names no picture,
  // so it starts from cat.bmp.
  EXPECT_EQ(Difference(ReadPicture(Path("out/step-003.png")),
                       Magnify(CatMapStep(CatMapStep(CatMapStep(cat))), 4), "second-run-step-003"),
            "");
  const std::vector<StepRow> table = ReadStepTable(Path("out/steps.tsv"));
  ASSERT_EQ(table.size(), 4u);
  // Row 0 is the picture before any step, hashed at its own size and not as magnified in the
  // frame.
  EXPECT_EQ(table[0].sha256, RgbSha256(cat));
}

// The frames of a run past step 999 have four digits; a later short run leaves none of them.
TEST_F(FramesFolderTest, FramesOfAWiderEarlierRunDoNotOutliveIt) {
  RunInto("out", 2);
  // Copies under four-digit names take the place of a run past step 999. step-0005.png is a
  // different name from step-005.png, which the next run writes, so it is not simply overwritten.
  for (const char* name : {"step-0005.png", "step-0999.png", "step-1000.png"}) {
    fs::copy_file(Path("out/step-000.png"), Path("out") / name);
  }
  RunInto("out", 5);
  EXPECT_EQ(Names(Path("out")), RunNames(5));
}

TEST_F(FramesFolderTest, TheUsersOwnFilesInItsFolderAreKept) {
  RunInto("out", 2);
  WriteText(Path("out/notes.txt"), "keep me");
  fs::create_directories(Path("out/favourites"));
  // Named like a frame but one folder down: clearing the earlier run must not reach into
  // subfolders.
  fs::copy_file(Path("out/step-001.png"), Path("out/favourites/step-001.png"));
  const auto favourite = ReadFile(Path("out/favourites/step-001.png"));

  // Shorter than the first run, so step-002.png has to go while the user's files beside it stay.
  RunInto("out", 1);
  std::set<std::string> expected = RunNames(1);
  expected.insert({"notes.txt", "favourites"});
  EXPECT_EQ(Names(Path("out")), expected);
  EXPECT_EQ(ReadFile(Path("out/notes.txt")), "keep me");
  EXPECT_EQ(ReadFile(Path("out/favourites/step-001.png")), favourite);
}

TEST_F(FramesFolderTest, AnEmptyFolderIsUsedAndKeepsItsPermissions) {
  fs::create_directories(Path("out"));
  fs::permissions(Path("out"),
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  // Read back from the file system, so the comparison is with what the folder really had before
  // the run.
  const fs::perms before = fs::status(Path("out")).permissions();
  RunInto("out", 1);
  EXPECT_EQ(Names(Path("out")), RunNames(1));
  EXPECT_EQ(fs::status(Path("out")).permissions(), before);
}

// Nothing of the run's own stays beside the output folder.
TEST_F(FramesFolderTest, ARunLeavesNothingBesideTheOutputFolder) {
  RunInto("out", 1);
  // The first run makes out and the second replaces it; both ways must leave the scratch folder
  // with only its two names.
  RunInto("out", 1);
  EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"cat.bmp", "out"}));
}

struct MissingParent {
  const char* name;
  std::string out;  // {folder} is the run's folder
  // The whole of stderr without its newline; {folder} may stand in it more than once.
  std::string line;
};

void PrintTo(const MissingParent& c, std::ostream* os) { *os << c.name; }

class MissingParentTest : public FramesFolderTest,
                          public ::testing::WithParamInterface<MissingParent> {
 protected:
  std::string Expand(std::string text) const {
    // The cases are built before any scratch folder exists, so its path is filled in here. Each
    // pass replaces one placeholder of 8 characters until none is left; the absolute case has two
    // in its line.
    for (std::size_t at; (at = text.find("{folder}")) != std::string::npos;) {
      text.replace(at, 8, folder_.path().string());
    }
    return text;
  }
};

// A mistyped path makes no folders: only --out itself is made, and only in a folder that exists.
TEST_P(MissingParentTest, IsNamedInOneLineAndNothingIsMade) {
  const ToolRun run = Run({"--out", Expand(GetParam().out), "--steps", "1"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, Expand(GetParam().line) + "\n");
  EXPECT_EQ(Names(folder_.path()), std::set<std::string>{"cat.bmp"});
}

const char kMakeItFirst[] =
    " does not exist; make it first, or give --out a folder in one that does";

// The line repeats --out as it was typed, slash included, but names the parent without one:
// new/deeper/x/ lacks the folder new/deeper.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingParentTest,
    ::testing::Values(
        MissingParent{"OneFolderUp", "new/x", std::string("new/x: the folder new") + kMakeItFirst},
        MissingParent{"TwoFoldersUpWithASlash", "new/deeper/x/",
                      std::string("new/deeper/x/: the folder new/deeper") + kMakeItFirst},
        MissingParent{
            "Absolute", "{folder}/gone/dir/x",
            std::string("{folder}/gone/dir/x: the folder {folder}/gone/dir") + kMakeItFirst}),
    [](const auto& test) { return std::string(test.param.name); });

class TrailingSlashTest : public FramesFolderTest,
                          public ::testing::WithParamInterface<const char*> {};

// As tab completion writes it, "new/" is the folder new, the first time and the next.
TEST_P(TrailingSlashTest, NamesTheSameFolder) {
  // The first round makes the folder and the second finds it as its own. Going from 2 steps to 1
  // also shows that step-002.png is cleared under each spelling.
  for (const int steps : {2, 1}) {
    const ToolRun run = Run({"--out", GetParam(), "--steps", std::to_string(steps)});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Names(folder_.path()), (std::set<std::string>{"cat.bmp", "new"}));
    EXPECT_EQ(Names(Path("new")), RunNames(steps));
  }
}

// Slashes and dots are not allowed in test names, so the cases are numbered, Case0 to Case3 in the
// order given.
INSTANTIATE_TEST_SUITE_P(Spellings, TrailingSlashTest,
                         ::testing::Values("new/", "new//", "./new/", "new/."),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

}  // namespace
}  // namespace quorvale::testing
