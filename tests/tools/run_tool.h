// Runs an executable in a given folder, as a user would from a shell, and keeps what it said.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvale::testing {

struct ToolRun {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// stdout and stderr are kept in files beside folder, not in it, so the tool sees only its own.
ToolRun RunTool(const std::string& executable, const std::vector<std::string>& args,
                const std::filesystem::path& folder);

// The last line of text, without a trailing newline; a line rewritten with '\r' counts as its
// final form.
std::string LastLine(const std::string& text);

}  // namespace quorvale::testing
