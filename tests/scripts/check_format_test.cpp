// scripts/check-format on a small git checkout of its own, with the project's .clang-format: which
// files it names, and which it leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

const char kFormatted[] = "int Answer() { return 42; }\n";
const char kMisformatted[] = "int   Answer( ) {return 42;}\n";

// A git checkout with one well-formatted, tracked source, so anything the script complains of
// comes from what a test adds. Nothing is ever committed: the index and the working folder are all
// these tests set up.
class FormatCheckout {
 public:
  FormatCheckout() {
    fs::create_directories(root() / "scripts");
    fs::copy_file(fs::path(QUORVALE_SOURCE_DIR) / "scripts/check-format",
                  root() / "scripts/check-format");
    fs::copy_file(fs::path(QUORVALE_SOURCE_DIR) / ".clang-format", root() / ".clang-format");
    // The ignored-file case rests on this line: build/generated.cpp is misformatted there, yet
    // must pass.
    Write(".gitignore", "/build/\n");
    Write("app/kept.cpp", kFormatted);
    Git({"init", "-q"});
    Git({"add", "."});
  }

  const fs::path& root() const { return folder_.path(); }
  // A failed ASSERT in a void helper leaves only the helper: the test is marked as failed but runs
  // on. The same holds for Git.
  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((root() / file).parent_path());
    ASSERT_TRUE(WriteFile(root() / file, text)) << file;
  }
  void Git(const std::vector<std::string>& args) const {
    const ToolRun run = RunTool("/usr/bin/git", args, root());
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  ToolRun Check(const std::vector<std::string>& args = {}) const {
    std::vector<std::string> all{(root() / "scripts/check-format").string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunTool("/bin/bash", all, root());
  }

 private:
  ScratchFolder folder_;
};

// The script's whole line for one file, newline included, so the stderr expected for several files
// is these lines joined.
std::string Named(const std::string& file) {
  return file + ": not as .clang-format lays it out (clang-format -i " + file + ")\n";
}

struct PlantedCase {
  const char* name;
  const char* file;
  const char* text;
  // False leaves the file out of the index; gfx/new.cpp is named all the same, so being untracked
  // spares no file that git doesn't ignore.
  bool track;
  std::string err;  // empty: passes
};

// Found by GoogleTest through the argument's namespace; without it a failure would show the struct
// as raw bytes.
void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.name; }

class CheckFormatTest : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(CheckFormatTest, NamesEachFileClangFormatWouldChange) {
  const FormatCheckout checkout;
  const PlantedCase& c = GetParam();
  checkout.Write(c.file, c.text);
  if (c.track) checkout.Git({"add", c.file});
  const ToolRun run = checkout.Check();
  // 1 stands for files named; a mistake in the arguments gives 2 instead.
  EXPECT_EQ(run.exit_code, c.err.empty() ? 0 : 1) << run.err;
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.out, "");
}

// The header's name has a space in it, so it must come through the script as one name and not as
// two.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckFormatTest,
    ::testing::Values(PlantedCase{"FormattedSource", "map/step.cpp", kFormatted, true, ""},
                      PlantedCase{"MisformattedSource", "map/step.cpp", kMisformatted, true,
                                  Named("map/step.cpp")},
                      PlantedCase{"MisformattedHeader", "platform/a b.h", kMisformatted, true,
                                  Named("platform/a b.h")},
                      PlantedCase{"NewFileNotYetAdded", "gfx/new.cpp", kMisformatted, false,
                                  Named("gfx/new.cpp")},
                      PlantedCase{"IgnoredFile", "build/generated.cpp", kMisformatted, false, ""},
                      PlantedCase{"NotCpp", "notes.txt", kMisformatted, true, ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CheckFormatTest, NamesEveryMisformattedFileInOrderAndSkipsADeletedOne) {
  const FormatCheckout checkout;
  checkout.Write("b.cpp", kMisformatted);
  checkout.Write("a.h", kMisformatted);
  checkout.Git({"add", "a.h", "b.cpp"});
  // Added to the index by the constructor and never taken out, so git still lists a file that is
  // no longer there to be read.
  fs::remove(checkout.root() / "app/kept.cpp");
  const ToolRun run = checkout.Check();
  EXPECT_EQ(run.exit_code, 1);
  // b.cpp was written first, yet a.h must be named first: the order is by name, not by age.
  EXPECT_EQ(run.err, Named("a.h") + Named("b.cpp"));
}

TEST(CheckFormatTest, RefusesArgumentsWithItsUsage) {
  const FormatCheckout checkout;
  const ToolRun run = checkout.Check({"app/kept.cpp"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err.rfind("scripts/check-format: takes no arguments, not 'app/kept.cpp'\n"
                          "usage: scripts/check-format\n",
                          0),
            0u)
      << run.err;
}

}  // namespace
}  // namespace quorvale::testing
