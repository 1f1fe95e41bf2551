// The check and the comparison name a folder that cannot be used in the same one line.
#pragma once

#include <string>

namespace quorvale::conformance {

// Empty when folder is a folder; otherwise why not, naming it.
std::string FolderProblem(const std::string& folder);

}  // namespace quorvale::conformance
