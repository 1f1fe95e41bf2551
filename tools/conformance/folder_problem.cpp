/*
 * Asks the filesystem once, without throwing, and turns the answer into a line for the user.
 */
#include "tools/conformance/folder_problem.h"

#include <filesystem>
#include <system_error>

namespace quorvale::conformance {

std::string FolderProblem(const std::string& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  // Tested before error, which a missing path may set too.
  if (status.type() == std::filesystem::file_type::not_found) return folder + ": no such folder";
  if (error) return folder + ": cannot look at it (" + error.message() + ")";
  if (status.type() != std::filesystem::file_type::directory) return folder + ": not a folder";
  return {};
}

}  // namespace quorvale::conformance
