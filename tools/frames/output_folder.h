// The output folder: made when missing, and proved writable before any work is done.
#pragma once

#include <filesystem>
#include <string>

namespace quorvale::frames {

// Empty when files can be written in folder; otherwise why not, as strerror says it.
std::string PrepareOutputFolder(const std::filesystem::path& folder);

}  // namespace quorvale::frames
