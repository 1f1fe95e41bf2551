// Runs an executable in a given folder, as a user would from a shell, and keeps what it said.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvale::testing {

struct ToolRun {
  int exit_code = -1;  // -1 when it did not exit normally
  int signal = 0;      // the signal that ended it, if one did
  std::string out;
  std::string err;
  std::set<std::string> left_in_tmpdir;  // what the tool left in its TMPDIR
};

// How the tool is started, where a case needs more than the plain command line.
struct ToolSetup {
  // Set, or unset when there is no value. TMPDIR is otherwise a fresh folder beside the run's.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::optional<rlim_t> file_size_limit;  // RLIMIT_FSIZE, in bytes
  bool stderr_on_terminal = false;        // a pseudo-terminal in raw mode, so bytes arrive as sent
  std::string stdout_file;                // instead of the kept file, e.g. /dev/full
};

// stdout, stderr and TMPDIR are kept beside folder, not in it, so the tool sees only its own.
ToolRun RunTool(const std::string& executable, const std::vector<std::string>& args,
                const std::filesystem::path& folder, const ToolSetup& setup = {});

// The same, started in the background, so that a test can signal it while it runs.
class RunningTool {
 public:
  RunningTool(const std::string& executable, const std::vector<std::string>& args,
              const std::filesystem::path& folder, const ToolSetup& setup = {});
  ~RunningTool();  // waits for the tool, killing it if it still runs
  RunningTool(const RunningTool&) = delete;
  RunningTool& operator=(const RunningTool&) = delete;

  pid_t pid() const { return pid_; }
  const std::filesystem::path& tmpdir() const { return tmpdir_; }
  ToolRun Wait();

 private:
  std::filesystem::path out_;
  std::filesystem::path err_;
  std::filesystem::path tmpdir_;
  bool keep_out_ = true;  // false when stdout went to a file of the test's choosing
  int terminal_ = -1;     // the pseudo-terminal's master side, when stderr is one
  pid_t pid_ = -1;
};

// The last line of text, without a trailing newline; a line rewritten with '\r' counts as its
// final form.
std::string LastLine(const std::string& text);

}  // namespace quorvale::testing
