// The manual pages: rendered without a warning by groff and by mandoc, and naming every option
// the programs' --help names, read from --help as it is now, so an option added later is missed
// by this test until its page says it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::install {
namespace {

namespace fs = std::filesystem;
using testing::RunTool;
using testing::ScratchFolder;
using testing::ToolRun;

struct Page {
  const char* name;
  std::string source;  // the page as the build fills it in
  std::string program;
};

void PrintTo(const Page& page, std::ostream* out) { *out << page.name; }

class ManualPage : public ::testing::TestWithParam<Page> {
 protected:
  ScratchFolder work_;
};

// The options --help lists: every "-x" or "--word" that begins a word of it.
std::set<std::string> OptionsIn(const std::string& help) {
  std::set<std::string> options;
  const std::regex option(R"((^|[\s\[,|])(--?[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

TEST_P(ManualPage, RendersWithoutAWarningInGroffAndMandoc) {
  const ToolRun groff =
      RunTool("/usr/bin/groff", {"-ww", "-man", "-Tutf8", GetParam().source}, work_.path());
  EXPECT_EQ(groff.exit_code, 0);
  EXPECT_EQ(groff.err, "");
  EXPECT_NE(groff.out.find("quorvale"), std::string::npos);
  const ToolRun mandoc = RunTool("/usr/bin/mandoc", {"-Tlint", GetParam().source}, work_.path());
  EXPECT_EQ(mandoc.exit_code, 0) << mandoc.out << mandoc.err;
  EXPECT_EQ(mandoc.out + mandoc.err, "");
}

TEST_P(ManualPage, NamesEveryOptionOfTheProgramsHelp) {
  const ToolRun help = RunTool(GetParam().program, {"--help"}, work_.path());
  ASSERT_EQ(help.exit_code, 0);
  const std::set<std::string> options = OptionsIn(help.out);
  ASSERT_GE(options.size(), 2u) << help.out;
  // Plain text, without the overstrikes that mark bold and italics.
  const ToolRun page =
      RunTool("/usr/bin/groff", {"-man", "-Tascii", "-P-cbou", GetParam().source}, work_.path());
  ASSERT_EQ(page.exit_code, 0);
  for (const std::string& option : options) {
    const std::regex named("(^|[^a-z-])" + option + "([^a-z-]|$)");
    EXPECT_TRUE(std::regex_search(page.out, named)) << option << " is not in " << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManualPage,
    ::testing::Values(
        Page{"quorvale", QUORVALE_BUILD_DIR "/packaging/man/quorvale.6", QUORVALE_EXECUTABLE},
        Page{"frames", QUORVALE_BUILD_DIR "/packaging/man/quorvale-frames.1", QUORVALE_FRAMES_EXE}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(ManualPageOptions, AreReadFromEveryWayHelpWritesThem) {
  EXPECT_EQ(OptionsIn("  -h, --help     this\n  --out DIR  x\nusage: q [--from K] [-x|--y-z]\n"
                      "a 128-pixel -- thing"),
            (std::set<std::string>{"-h", "--help", "--out", "--from", "-x", "--y-z"}));
}

}  // namespace
}  // namespace quorvale::install
