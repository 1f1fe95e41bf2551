// scripts/check-layering on a small checkout of its own: a platform folder whose floors are
// listed, one that lists none, and an include planted where a case needs it. The script reads the
// checkout it stands in, so each case copies it there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// Compared as a prefix or looked for within the output, so the rest of the usage text can change
// freely.
const char kUsageStart[] = "usage: scripts/check-layering\n";

// Three floors, top first, and files on each that include only downwards.
const char kFloors[] =
    "# floor top/     the entry points\n"
    "#                (a continued line)\n"
    "# floor middle/  a stage\n"
    "# floor bottom/  what the stages share\n"
    "add_library(stack STATIC top/entry.cpp middle/stage.cpp bottom/shared.cpp)\n";

// The stack folder keeps the rules and the plain folder has none to keep, so the checkout passes
// as it stands and a case needs to add just its own offence.
class LayeringCheckout {
 public:
  LayeringCheckout() {
    // The sources are written under platform/ alone; the folders outside it hold no C++ file.
    for (const char* folder : {"app", "map", "gfx", "tests/app", "tests/gfx", "tests/map", "tools",
                               "scripts", "platform/stack", "platform/plain/backend"}) {
      fs::create_directories(root() / folder);
    }
    fs::copy_file(fs::path(QUORVALE_SOURCE_DIR) / "scripts/check-layering",
                  root() / "scripts/check-layering");
    // The floors are read from the comments at the head of this file, top first; the order of
    // those lines is what makes middle/ stand above bottom/.
    Write("platform/stack/CMakeLists.txt", kFloors);
    Write("platform/stack/bottom/shared.h", "#pragma once\n");
    // An include within one floor is allowed, as is a system header such as <vector> in the middle
    // stage below.
    Write("platform/stack/bottom/shared.cpp", "#include \"platform/stack/bottom/shared.h\"\n");
    Write("platform/stack/middle/stage.h", "#include \"platform/stack/bottom/shared.h\"\n");
    Write("platform/stack/middle/stage.cpp",
          "#include \"platform/stack/middle/stage.h\"\n#include <vector>\n");
    // Includes from the floor right below and from the one under that: a file may skip floors on
    // its way down.
    Write("platform/stack/top/entry.cpp",
          "#include \"platform/stack/bottom/shared.h\"\n#include "
          "\"platform/stack/middle/stage.h\"\n");
    // A folder without floors: its own includes go any way between its folders.
    Write("platform/plain/CMakeLists.txt", "add_library(plain STATIC backend/b.cpp a.cpp)\n");
    Write("platform/plain/a.h", "#pragma once\n");
    Write("platform/plain/backend/b.h", "#pragma once\n");
    // A subfolder's file including one from the folder above it, which only passes because this
    // folder lists no floors.
    Write("platform/plain/backend/b.cpp", "#include \"platform/plain/a.h\"\n");
    Write("platform/plain/a.cpp", "#include \"platform/plain/a.h\"\n");
  }

  const fs::path& root() const { return folder_.path(); }
  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((root() / file).parent_path());
    ASSERT_TRUE(WriteFile(root() / file, text)) << file;
  }
  ToolRun Check(const std::vector<std::string>& args = {}) const {
    return RunTool(
        "/bin/bash",
        [&] {
          // The script's path comes first, as bash takes it for the file to run and hands it what
          // follows as arguments.
          std::vector<std::string> all{(root() / "scripts/check-layering").string()};
          all.insert(all.end(), args.begin(), args.end());
          return all;
        }(),
        root());
  }

 private:
  ScratchFolder folder_;
};

TEST(CheckLayeringTest, PassesACheckoutWhoseIncludesRunDownItsFloors) {
  const LayeringCheckout checkout;
  const ToolRun run = checkout.Check();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A silent success isn't enough: the script must also say something of floors on stdout.
  EXPECT_NE(run.out.find("floors"), std::string::npos) << run.out;
}

// One file with exactly one offence, as the count expected after its line is fixed at 1.
struct Planted {
  const char* name;
  const char* file;
  std::string text;
  std::string line;  // the one line on stderr, before the count
};

void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

class CheckLayeringPlantedTest : public ::testing::TestWithParam<Planted> {};

TEST_P(CheckLayeringPlantedTest, RefusesThePlantedIncludeInOneLine) {
  const LayeringCheckout checkout;
  // May replace a file of the checkout: the case for middle/stage.cpp writes over the one the
  // constructor made, while the others add a new file.
  checkout.Write(GetParam().file, GetParam().text);
  const ToolRun run = checkout.Check();
  EXPECT_EQ(run.exit_code, 1);
  // The whole of stderr is compared, so a second complaint, or an offence reported twice, fails
  // the case.
  EXPECT_EQ(run.err,
            GetParam().line + "\nlayering: 1 include(s) reach past the layer they belong to\n");
}

// Ends the line for an include that reaches upwards. A file on no floor gets a wording of its own,
// so those cases spell out theirs.
const char kListed[] = "(the floors are listed in platform/stack/CMakeLists.txt)";

INSTANTIATE_TEST_SUITE_P(
    Includes, CheckLayeringPlantedTest,
    ::testing::Values(
        Planted{"BottomIncludesMiddle", "platform/stack/bottom/other.cpp",
                "#include \"platform/stack/bottom/shared.h\"\n"
                "#include \"platform/stack/middle/stage.h\"\n",
                std::string("platform/stack/bottom/other.cpp:2: includes "
                            "\"platform/stack/middle/stage.h\", from middle/, a floor above "
                            "bottom/ ") +
                    kListed},
        Planted{"MiddleIncludesTopTwoFloorsUp", "platform/stack/middle/stage.cpp",
                "  #  include \"platform/stack/top/entry.h\"  // said after it\n",
                std::string("platform/stack/middle/stage.cpp:1: includes "
                            "\"platform/stack/top/entry.h\", from top/, a floor above middle/ ") +
                    kListed},
        Planted{"AFileOnNoFloor", "platform/stack/attic/loose.cpp",
                "#include \"platform/stack/bottom/shared.h\"\n",
                "platform/stack/attic/loose.cpp: stands on no floor of platform/stack (its floors "
                "are listed in platform/stack/CMakeLists.txt)"},
        Planted{"AFileBesideTheFloors", "platform/stack/loose.h", "#pragma once\n",
                "platform/stack/loose.h: stands on no floor of platform/stack (its floors are "
                "listed in platform/stack/CMakeLists.txt)"}),
    [](const ::testing::TestParamInfo<Planted>& param) { return std::string(param.param.name); });

TEST(CheckLayeringTest, HoldsAFolderThatListsNoFloorsToNone) {
  const LayeringCheckout checkout;
  // From web/ sideways into backend/, two subfolders of which neither is ranked; between two
  // floors one direction would be refused.
  checkout.Write("platform/plain/web/canvas.cpp", "#include \"platform/plain/backend/b.h\"\n");
  const ToolRun run = checkout.Check();
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST(CheckLayeringTest, HelpPrintsTheUsageAndChecksNothing) {
  // A fresh checkout for each flag, so neither run can lean on what the other left.
  for (const char* flag : {"--help", "-h"}) {
    const LayeringCheckout checkout;
    // An offence that a check would report: the usage must come before any checking.
    checkout.Write("platform/stack/bottom/shared.cpp", "#include \"platform/stack/top/entry.h\"\n");
    const ToolRun run = checkout.Check({flag});
    EXPECT_EQ(run.exit_code, 0) << flag;
    EXPECT_EQ(run.out.rfind(kUsageStart, 0), 0u) << run.out;
    // The usage also explains how a folder lists its floors, not only how the script is called.
    EXPECT_NE(run.out.find("# floor NAME/"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "") << flag;
  }
}

TEST(CheckLayeringTest, RefusesArgumentsOnStderrWithExitCodeTwo) {
  // A stray word, a known option given twice and an unknown one. --help is accepted only when it
  // stands alone.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"platform"}, {"--help", "--help"}, {"--floors"}}) {
    const LayeringCheckout checkout;
    const ToolRun run = checkout.Check(args);
    EXPECT_EQ(run.exit_code, 2) << args[0];
    EXPECT_EQ(run.out, "");
    // Stops at the opening quote, since what follows it differs from one set of arguments to the
    // next.
    EXPECT_EQ(run.err.rfind("scripts/check-layering: takes no arguments, not '", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(kUsageStart), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace quorvale::testing
