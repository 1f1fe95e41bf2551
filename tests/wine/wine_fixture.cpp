/*
 * Prepares and clears up around each test that runs programs under Wine, and builds their
 * launches. SetUp connects the watch that Start passes on to StartOnWine, so nothing can be
 * started before it. StartAndFindWindow goes through StartProgram, Launch and Start, then looks
 * for the window. TearDown lets go of the program and the probes before it ends Wine's server.
 */
#include "tests/wine/wine_fixture.h"

#include <filesystem>

namespace quorvale::e2e {
namespace {

// How the server command ends is not looked at; the prefix check that closes TearDown decides.
void RunWineServer(const std::string& how) {
  ChildLaunch launch;
  launch.program = "/usr/bin/wineserver";
  launch.arguments = {how};
  ChildProcess server(launch);
  server.WaitForExit(kWaits.exit);
}

}  // namespace

void WineProgramTest::SetUp() {
  ASSERT_FALSE(Environment("WINEPREFIX").empty()) << "run through ctest: WINEPREFIX is not set";
  ASSERT_FALSE(Environment("GALLIUM_DRIVER").empty()) << "GALLIUM_DRIVER is not set";
  ProgramWindowTest::SetUp();
  watch_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(watch_->Connected()) << "the X server takes no connection";
}

// Wine's server outlives the program for a while; the next test has another X server, so it must
// find none of this one's processes still running. The prefix is ours alone.
void WineProgramTest::TearDown() {
  program_.reset();
  probe_.reset();
  watch_.reset();
  RunWineServer("--kill");
  RunWineServer("--wait");
  const std::string prefix = Environment("WINEPREFIX");
  EXPECT_TRUE(WaitForPrefixToEmpty(prefix, kWaits.exit))
      << LivePrefixProcesses(prefix).size() << " processes of the prefix outlived its server";
}

ChildLaunch WineProgramTest::Launch(std::vector<std::string> arguments,
                                    const std::string& debug) const {
  ChildLaunch launch = WineLaunch(xvfb_.Display(), work_.path(), std::move(arguments), debug);
  launch.stdout_path = work_.File("stdout.txt");
  launch.stderr_path = work_.File("stderr.txt");
  return launch;
}

void WineProgramTest::StartProgram(const std::string& exe_variable, const std::string& debug) {
  const std::string exe = Environment(exe_variable.c_str());
  ASSERT_FALSE(exe.empty()) << exe_variable << " is not set";
  program_ = Start(Launch({exe}, debug));
  ASSERT_TRUE(program_->Started());
}

void WineProgramTest::StartAndFindWindow(const std::string& exe_variable) {
  // copy_file throws if cat.bmp is already there, so call this once in a test.
  std::filesystem::copy_file(QUORVALE_CAT_BMP, work_.File("cat.bmp"));
  // A failed ASSERT leaves only its own function; the wrapper stops this one too.
  ASSERT_NO_FATAL_FAILURE(StartProgram(exe_variable));
  ASSERT_NO_FATAL_FAILURE(FindWindow());
}

}  // namespace quorvale::e2e
