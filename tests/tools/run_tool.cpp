/*
 * Runs a program as a child process and gathers its exit status, its output and what it left in
 * its temporary folder. The constructor prepares arguments and environment and forks; the child
 * redirects its streams and executes the program, while the parent keeps the process id and any
 * terminal descriptor. Wait drains the terminal, reaps the child, then reads and removes the
 * files; the destructor kills and reaps a child nobody waited for.
 */
#include "tests/tools/run_tool.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

extern char** environ;

namespace quorvale::testing {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Everything the child needs, made before the fork: after it, only async-signal-safe calls.
struct Launch {
  std::vector<std::string> words;
  std::vector<std::string> environment;
  // These point into the strings above, which must not be altered or grown once Point has run.
  std::vector<char*> argv;
  std::vector<char*> envp;
};

// The test's environment with the setup's changes; TMPDIR is the run's own unless the setup
// says otherwise.
std::vector<std::string> Environment(const ToolSetup& setup, const std::filesystem::path& tmpdir) {
  auto changes = setup.environment;
  if (std::none_of(changes.begin(), changes.end(),
                   [](const auto& change) { return change.first == "TMPDIR"; })) {
    changes.emplace_back("TMPDIR", tmpdir.string());
  }
  std::vector<std::string> kept;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (std::none_of(changes.begin(), changes.end(), [&](const auto& change) {
          // The = keeps a change to TMPDIR from also dropping a variable such as TMPDIR_OLD.
          return variable.rfind(change.first + "=", 0) == 0;
        })) {
      kept.push_back(variable);
    }
  }
  for (const auto& [name, value] : changes) {
    // A change without a value unsets the variable, whose inherited entry was left out above.
    if (value) kept.push_back(name + "=" + *value);
  }
  return kept;
}

void Point(std::vector<std::string>& strings, std::vector<char*>& pointers) {
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
}

[[noreturn]] void Exec(Launch& launch, const ToolSetup& setup, const char* folder, const char* out,
                       const char* err, int terminal) {
  // Opened before chdir, so that relative paths are resolved from the test's folder and not the
  // tool's.
  const int out_fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);  // /dev/full opens too
  const int err_fd = terminal >= 0 ? terminal : ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int null_fd = ::open("/dev/null", O_RDONLY);
  // _exit skips the exit handlers and stdio buffers copied from the test process; 127 is what a
  // shell gives for a command it cannot find.
  if (out_fd < 0 || err_fd < 0 || null_fd < 0 || ::chdir(folder) != 0) ::_exit(127);
  ::dup2(null_fd, 0);
  ::dup2(out_fd, 1);
  ::dup2(err_fd, 2);
  // As a shell starts a command: a signal ignored by whoever runs the tests reaches the tool.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal_number, SIG_DFL);
  if (setup.file_size_limit) {
    // Soft and hard limit alike, so an unprivileged tool cannot raise it again.
    const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
  }
  ::execve(launch.argv[0], launch.argv.data(), launch.envp.data());
  ::_exit(127);
}

int OpenTerminal(int& child_side) {
  // Raw mode passes newlines through as written instead of turning them into \r\n.
  termios raw{};
  ::cfmakeraw(&raw);
  int master = -1;
  if (::openpty(&master, &child_side, nullptr, &raw, nullptr) != 0) return -1;
  return master;
}

}  // namespace

RunningTool::RunningTool(const std::string& executable, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const ToolSetup& setup)
    : out_(setup.stdout_file.empty() ? folder.string() + ".stdout" : setup.stdout_file),
      err_(folder.string() + ".stderr"),
      tmpdir_(folder.string() + ".tmp"),
      keep_out_(setup.stdout_file.empty()) {
  std::filesystem::create_directories(tmpdir_);
  Launch launch{{executable}, Environment(setup, tmpdir_), {}, {}};
  launch.words.insert(launch.words.end(), args.begin(), args.end());
  Point(launch.words, launch.argv);
  Point(launch.environment, launch.envp);
  int child_side = -1;
  if (setup.stderr_on_terminal) terminal_ = OpenTerminal(child_side);
  pid_ = ::fork();
  if (pid_ == 0) Exec(launch, setup, folder.c_str(), out_.c_str(), err_.c_str(), child_side);
  // While the parent held this side open, the reads in Wait would not see the terminal's end.
  if (child_side >= 0) ::close(child_side);
}

ToolRun RunningTool::Wait() {
  ToolRun run;
  // The terminal is read while the tool runs, so that it never waits for room to write.
  std::string said;
  char chunk[4096];
  ssize_t got = 0;
  // Once the child side is closed everywhere, Linux fails the read with EIO, which ends the loop
  // as zero would.
  while (terminal_ >= 0 && (got = ::read(terminal_, chunk, sizeof chunk)) > 0) {
    said.append(chunk, static_cast<std::size_t>(got));
  }
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  // A reaped id may be reused by another process, so the destructor must not signal it.
  pid_ = -1;
  // A stdout file chosen by the setup is neither read nor removed here, so run.out keeps its
  // default.
  if (keep_out_) {
    run.out = ReadAll(out_);
    std::filesystem::remove(out_);
  }
  run.err = terminal_ >= 0 ? said : ReadAll(err_);
  std::error_code ignored;
  std::filesystem::remove(err_, ignored);
  for (const auto& entry : std::filesystem::directory_iterator(tmpdir_, ignored)) {
    run.left_in_tmpdir.insert(entry.path().filename().string());
  }
  std::filesystem::remove_all(tmpdir_, ignored);
  return run;
}

RunningTool::~RunningTool() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  if (terminal_ >= 0) ::close(terminal_);
}

ToolRun RunTool(const std::string& executable, const std::vector<std::string>& args,
                const std::filesystem::path& folder, const ToolSetup& setup) {
  RunningTool tool(executable, args, folder, setup);
  return tool.Wait();
}

std::string LastLine(const std::string& text) {
  std::string line = text;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  // A carriage return starts a line too: 10%\r20%\n gives 20%.
  const std::size_t start = line.find_last_of("\r\n");
  return start == std::string::npos ? line : line.substr(start + 1);
}

}  // namespace quorvale::testing
