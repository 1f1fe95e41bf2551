/*
 * Starts programs under Wine, with one retry, and tells when a prefix has no live Wine process
 * left. StartOnWine launches a child, EndedAtOnce watches its first moments, and if
 * IsWinesOwnFailure accepts what was seen, the same launch is made again once the prefix has
 * emptied or the wait for that has run out. Live processes are found by reading /proc. The count
 * of retries is kept for the whole run and printed at its end.
 */
#include "tests/wine/wine_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/e2e/picture.h"

namespace quorvale::e2e {
namespace {

constexpr milliseconds kAtOnce{500};  // Wine's own failure comes well within this
constexpr milliseconds kPrefixGone{15000};
constexpr char kWine[] = "/usr/bin/wine";
constexpr char kWineBinaries[] = "/usr/lib/wine/";

int retries = 0;

// A process that has gone, or may not be read, gives an empty text and no error; the callers below
// rely on that.
std::string ReadProcFile(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A process state from /proc/PID/stat: the letter after the name in parentheses.
char ProcessState(int pid) {
  const std::string stat = ReadProcFile(pid, "stat");
  // The name may itself hold spaces and parentheses, so the last ')' ends it: "12 (a) b) S 1"
  // gives 'S'. An unreadable stat counts as 'Z', that is, as not alive.
  const std::size_t name_end = stat.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= stat.size() ? 'Z' : stat[name_end + 2];
}

// The value of name in a /proc/PID/environ, or empty.
std::string Variable(const std::string& environ, const std::string& name) {
  const std::string start = name + "=";
  std::size_t at = 0;
  while (at < environ.size()) {
    // Entries end with a NUL; the min covers a last one without it. Comparing only at the start of
    // an entry keeps a longer name with the same ending from matching.
    const std::size_t end = std::min(environ.find('\0', at), environ.size());
    if (environ.compare(at, start.size(), start) == 0) {
      return environ.substr(at + start.size(), end - at - start.size());
    }
    at = end + 1;
  }
  return {};
}

// The same folder, however it is spelt (the README's command says build/windows/bin/..).
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  // With an error code, a folder that does not exist gives false instead of an exception.
  return !a.empty() && std::filesystem::equivalent(a, b, error);
}

// Wine's own binaries only: the test program and its X server carry WINEPREFIX too.
bool IsWineProcessOf(int pid, const std::string& prefix) {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  // The link cannot be read for a process that has just ended or belongs to another user; neither
  // is counted.
  if (error || exe.string().rfind(kWineBinaries, 0) != 0) return false;
  return SameFolder(Variable(ReadProcFile(pid, "environ"), "WINEPREFIX"), prefix);
}

struct EarlyEnd {
  int code;
  milliseconds after;
};

// How the start ended if it ended within kAtOnce without showing a window; empty otherwise.
std::optional<EarlyEnd> EndedAtOnce(ChildProcess& child, XWindowProbe& watch) {
  const auto started = steady_clock::now();
  while (steady_clock::now() - started < kAtOnce) {
    if (!child.Running()) {
      const auto after = std::chrono::duration_cast<milliseconds>(steady_clock::now() - started);
      const std::optional<int> code = child.WaitForExit(milliseconds{0});
      if (!code.has_value()) return std::nullopt;  // a signal is no start failure of Wine's
      return EarlyEnd{*code, after};
    }
    // A window proves the start good, so the rest of kAtOnce is not waited out.
    if (watch.Connected() && watch.WaitForWindowOf(child.Pid(), 20)) return std::nullopt;
  }
  return std::nullopt;
}

bool IsWinesOwnFailure(const std::optional<EarlyEnd>& end, const ChildLaunch& launch) {
  // The exit can be noticed just after the limit, at 503 ms for instance, because the clock is
  // read again after the loop's test; that is no early end.
  if (!end || end->code != 1 || end->after >= kAtOnce) return false;
  if (launch.stderr_path == "/dev/null") return false;  // what it said cannot be known
  // This tells Wine's failure from the program's own: without cat.bmp the program also ends with
  // 1, but leaves a line on stderr, so it is not retried.
  return testing::ReadFile(launch.stderr_path).empty();
}

}  // namespace

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

ChildLaunch WineLaunch(const std::string& display, const std::string& folder,
                       std::vector<std::string> arguments, const std::string& debug) {
  ChildLaunch launch;
  launch.program = kWine;
  launch.arguments = std::move(arguments);
  launch.working_directory = folder;
  // The empty override turns off mscoree and mshtml, so Wine does not offer to install Mono or
  // Gecko when it sets up a prefix.
  launch.set = {
      {"DISPLAY", display}, {"WINEDEBUG", debug}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
  launch.unset = {"WAYLAND_DISPLAY"};
  return launch;
}

std::unique_ptr<ChildProcess> StartOnWine(const ChildLaunch& launch, XWindowProbe& watch) {
  auto child = std::make_unique<ChildProcess>(launch);
  // A child that could not be launched goes back as it is; callers check Started().
  if (!child->Started()) return child;
  const std::optional<EarlyEnd> end = EndedAtOnce(*child, watch);
  if (!IsWinesOwnFailure(end, launch)) return child;

  ++retries;
  std::cout << "[wine] start retried (" << retries << " in this run): Wine ended with exit code 1 "
            << "after " << end->after.count() << " ms, nothing on stderr, no window" << std::endl;
  ::testing::Test::RecordProperty("wine_start_retries", retries);
  const std::string prefix = Environment("WINEPREFIX");
  // Only an EXPECT: the test is marked as failed if processes remain, but the second start still
  // happens.
  EXPECT_TRUE(WaitForPrefixToEmpty(prefix, kPrefixGone))
      << "processes of " << prefix << " still alive before the retry";
  // The second start is not watched, so if it fails as well the caller sees that.
  return std::make_unique<ChildProcess>(launch);
}

int WineStartRetries() { return retries; }

std::vector<int> LivePrefixProcesses(const std::string& prefix) {
  std::vector<int> live;
  const int self = static_cast<int>(getpid());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only the all-digit names in /proc are processes, and stoi would throw on the others.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    if (pid != self && IsWineProcessOf(pid, prefix) && ProcessState(pid) != 'Z') {
      live.push_back(pid);
    }
  }
  return live;
}

bool WaitForPrefixToEmpty(const std::string& prefix, milliseconds timeout) {
  const auto deadline = steady_clock::now() + timeout;
  // Looks before it reads the clock, so an empty prefix gives true even with a timeout of zero.
  while (!LivePrefixProcesses(prefix).empty()) {
    if (steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds{50});
  }
  return true;
}

}  // namespace quorvale::e2e

namespace {

// The count at the end of every run of the test program, retried or not, so that a log shows it.
class RetryCount : public ::testing::Environment {
 public:
  void TearDown() override {
    std::cout << "[wine] starts retried in this run: " << quorvale::e2e::WineStartRetries()
              << std::endl;
  }
};

// Registered while globals are initialised, as it must be before the tests run. Googletest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kRetryCount =
    ::testing::AddGlobalTestEnvironment(new RetryCount);

}  // namespace
