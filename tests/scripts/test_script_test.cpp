// scripts/test's own usage: for --help on stdout, for a preset it does not know on stderr with
// exit code 2, and in neither case a package looked up or a build started.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/bench/json.h"
#include "tests/scripts/script_stand_ins.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

const char kUsageStart[] = "usage: scripts/test [PRESET]\n";

ScriptRun RunTestScript(const std::vector<std::string>& args) {
  return RunScript(QUORVALE_TEST_SCRIPT, args);
}

// The preset names that begin the usage's lines, "  NAME   what it is": a name, then a gap.
std::set<std::string> PresetsIn(const std::string& usage) {
  std::set<std::string> presets;
  std::istringstream lines(usage);
  const std::regex preset_line(R"(  (\w+)  +\S.*)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, preset_line)) presets.insert(match[1]);
  }
  return presets;
}

// The presets CTest can run, from CMakePresets.json; a hidden one is only a base of others.
std::set<std::string> TestPresets() {
  const std::optional<Json> presets =
      ParseJson(ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "CMakePresets.json"));
  std::set<std::string> names;
  if (!presets) return names;
  if (const Json* list = presets->Find("testPresets")) {
    for (const Json& preset : list->items) {
      const Json* hidden = preset.Find("hidden");
      if (hidden && hidden->boolean) continue;
      if (const Json* name = preset.Find("name")) names.insert(name->text);
    }
  }
  return names;
}

TEST(TestScriptTest, HelpPrintsTheUsageWithEveryTestPresetAndBuildsNothing) {
  for (const char* flag : {"--help", "-h"}) {
    const ScriptRun run = RunTestScript({flag});
    EXPECT_EQ(run.tool.exit_code, 0) << flag;
    EXPECT_EQ(run.tool.out.rfind(kUsageStart, 0), 0u) << run.tool.out;
    EXPECT_NE(run.tool.out.find("ctest --preset default -R "), std::string::npos) << "one test";
    EXPECT_EQ(run.tool.err, "");
    EXPECT_EQ(run.called, "") << flag;
    const std::set<std::string> presets = TestPresets();
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(PresetsIn(run.tool.out), presets) << run.tool.out;
  }
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string first_line;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class TestScriptRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(TestScriptRefusalTest, PrintsTheUsageOnStderrWithExitCodeTwoAndBuildsNothing) {
  const ScriptRun run = RunTestScript(GetParam().args);
  EXPECT_EQ(run.tool.exit_code, 2);
  EXPECT_EQ(run.tool.out, "");
  EXPECT_EQ(run.tool.err.rfind(GetParam().first_line + "\n" + kUsageStart, 0), 0u) << run.tool.err;
  EXPECT_EQ(run.called, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TestScriptRefusalTest,
    ::testing::Values(Refusal{"UnknownPreset", {"nosuch"}, "scripts/test: no preset 'nosuch'"},
                      Refusal{"ConfigureOnlyPreset", {"fuzz"}, "scripts/test: no preset 'fuzz'"},
                      Refusal{
                          "CMakesOwnFlag", {"--version"}, "scripts/test: no preset '--version'"},
                      Refusal{"TwoPresets",
                              {"asan", "default"},
                              "scripts/test: one preset at most, not 'asan default'"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvale::testing
