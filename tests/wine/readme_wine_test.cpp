// The README's command for running quorvale.exe by hand, run word for word from the checkout: it
// finds the picture and the prefix, and nothing of Wine's own comes on stderr. And the README's
// list of the DLLs the .exe needs is the list the .exe imports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

constexpr char kCommandStart[] = "cd build/windows/bin && ";

// The README's line that starts with kCommandStart, without its indent; empty if there is none.
std::string ReadmeCommand() {
  std::istringstream lines(ReadFile(QUORVALE_README));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos &&
        line.compare(start, std::string(kCommandStart).size(), kCommandStart) == 0) {
      return line.substr(start);
    }
  }
  return {};
}

using ReadmeOnWine = WineProgramTest;

TEST_F(ReadmeOnWine, TheByHandCommandShowsTheCatWithNothingOnStderr) {
  // The command names the preset's folders; a build elsewhere has other ones.
  if (Environment("QUORVALE_EXE") !=
      std::string(QUORVALE_ROOT) + "/build/windows/bin/quorvale.exe") {
    GTEST_SKIP() << "this build is not the windows preset's build/windows";
  }
  const std::string command = ReadmeCommand();
  ASSERT_FALSE(command.empty()) << "the README has no line starting with " << kCommandStart;
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"-c", command};
  launch.working_directory = QUORVALE_ROOT;
  launch.set = {{"DISPLAY", xvfb_.Display()}};
  launch.unset = {"WAYLAND_DISPLAY", "WINEDEBUG", "WINEPREFIX"};  // all the command's own
  launch.stderr_path = work_.File("stderr.txt");
  program_ = Start(launch);
  ASSERT_TRUE(program_->Started());
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->WaitForWindowNamed(kCaption, kWaits.window_ms)) << "no window: " << Stderr();
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame));
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0));
  EXPECT_EQ(Stderr(), "");
}

// The names in backquotes between "the system's own DLLs (" and the closing parenthesis, across
// line breaks.
std::set<std::string> ReadmeDlls() {
  const std::string readme = ReadFile(QUORVALE_README);
  const std::string opening = "the system's own DLLs (";
  const std::size_t start = readme.find(opening);
  if (start == std::string::npos) return {};
  const std::size_t end = readme.find(')', start);
  const std::string list = readme.substr(start + opening.size(), end - start - opening.size());
  std::set<std::string> names;
  const std::regex quoted("`([A-Za-z0-9_]+)`");
  for (auto match = std::sregex_iterator(list.begin(), list.end(), quoted);
       match != std::sregex_iterator(); ++match) {
    names.insert((*match)[1]);
  }
  return names;
}

// What the .exe imports, as objdump reads its import table: lower case, without ".dll".
std::set<std::string> ImportedDlls(const std::string& listing) {
  std::set<std::string> names;
  const std::regex dll_line(R"(\s*DLL Name: (\S+)\.dll)", std::regex::icase);
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, dll_line)) continue;
    std::string name = match[1];
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.insert(name);
  }
  return names;
}

TEST(ReadmeOfTheExe, ListsExactlyTheDllsTheExeImports) {
  const testing::ScratchFolder work;
  ChildLaunch objdump;
  objdump.program = Environment("QUORVALE_OBJDUMP");
  ASSERT_FALSE(objdump.program.empty()) << "QUORVALE_OBJDUMP is not set";
  objdump.arguments = {"-p", Environment("QUORVALE_EXE")};
  objdump.stdout_path = work.File("imports.txt");
  ChildProcess reading(objdump);
  ASSERT_EQ(reading.WaitForExit(kWaits.exit), std::optional<int>(0));
  const std::set<std::string> imported = ImportedDlls(ReadFile(work.File("imports.txt")));
  ASSERT_FALSE(imported.empty()) << "objdump found no imports";
  EXPECT_EQ(ReadmeDlls(), imported);
}

}  // namespace
}  // namespace quorvale::e2e
