// Children of the test: started with fork and exec, ended by their PID only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::e2e {

struct ChildLaunch {
  std::string program;
  std::vector<std::string> arguments;
  std::string working_directory;                         // empty: the test's own
  std::vector<std::pair<std::string, std::string>> set;  // environment variables to set
  std::vector<std::string> unset;                        // and to remove
  std::string stdout_path = "/dev/null";
  std::string stderr_path = "/dev/null";  // empty: the child starts with stderr closed
  int keep_fd = -1;  // one descriptor the child inherits (as Xvfb's -displayfd needs)
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildLaunch& launch);
  ~ChildProcess();  // a child still running is killed and reaped
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit code once the child has ended within timeout; empty if it is still running or
  // was ended by a signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  void Terminate();                // SIGTERM, then reaped
  void Signal(int signal_number);  // sent, and not waited for
  // The resident memory of the running child in KiB, read from /proc; empty once it is gone.
  std::optional<long> ResidentKib() const;

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace quorvale::e2e
