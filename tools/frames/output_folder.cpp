#include "tools/frames/output_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace quorvale::frames {

namespace {

// Creating a file is the only sure test: root passes every permission check, a read-only
// file system does not.
std::string TryCreateFile(const std::filesystem::path& folder) {
  std::string probe = (folder / ".quorvale-frames-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace

std::string PrepareOutputFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error.message();
  if (!std::filesystem::is_directory(folder, error)) return std::strerror(ENOTDIR);
  return TryCreateFile(folder);
}

}  // namespace quorvale::frames
