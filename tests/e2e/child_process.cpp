/*
 * Starts a child with fork and execv and follows it by its PID. Running polls with waitpid and
 * keeps the status in status_ once the child is reaped; WaitForExit, Terminate and Signal all go
 * through it.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace quorvale::e2e {
namespace {

void RedirectTo(const std::string& path, int target_fd) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, target_fd);
    close(fd);
  }
}

// Runs in the child between fork and exec: only async-signal-safe work plus the environment.
[[noreturn]] void ExecChild(const ChildLaunch& launch, char* const* argv) {
  for (const auto& name : launch.unset) unsetenv(name.c_str());
  // Set after the removals, so a name in both lists ends up set.
  for (const auto& [name, value] : launch.set) setenv(name.c_str(), value.c_str(), 1);
  if (!launch.working_directory.empty() && chdir(launch.working_directory.c_str()) != 0) _exit(127);
  RedirectTo(launch.stdout_path, STDOUT_FILENO);
  if (launch.stderr_path.empty()) {
    close(STDERR_FILENO);
  } else {
    RedirectTo(launch.stderr_path, STDERR_FILENO);
  }
  // Clears close-on-exec, which would otherwise close the descriptor at execv.
  if (launch.keep_fd >= 0) fcntl(launch.keep_fd, F_SETFD, 0);
  execv(launch.program.c_str(), argv);
  // Reached only when execv failed; _exit skips the exit handlers and stdio buffers copied from
  // the parent.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ChildLaunch& launch) {
  std::vector<std::string> words{launch.program};
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<char*> argv;
  // These pointers lead into words, which must not change until the fork.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) ExecChild(launch, argv.data());
}

ChildProcess::~ChildProcess() {
  if (Running()) Terminate();
}

bool ChildProcess::Running() {
  // After reaping, the PID may belong to another process, so it is not asked about again.
  if (!Started() || reaped_) return false;
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!reaped_ || !WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

void ChildProcess::Terminate() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // WaitForExit is also empty for a child that SIGTERM ended, so Running decides whether SIGKILL
  // is needed.
  if (!WaitForExit(std::chrono::seconds(5)) && Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }
}

void ChildProcess::Signal(int signal_number) {
  // Also keeps a failed fork's -1 from kill, which would signal every process it may.
  if (Running()) kill(pid_, signal_number);
}

std::optional<long> ChildProcess::ResidentKib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the blanks after the colon and stops before the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace quorvale::e2e
