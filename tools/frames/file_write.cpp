#include "tools/frames/file_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvale::frames {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// errno, or EIO when a write made no progress without saying why.
std::string WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return Reason(errno);
    if (done == 0) return Reason(EIO);
    written += static_cast<std::size_t>(done);
  }
  return {};
}

// A write that the kernel only refuses at close (a full disk over the network) counts too.
std::string WriteAndClose(int fd, const std::vector<std::uint8_t>& bytes) {
  std::string error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error.empty()) error = Reason(errno);
  return error;
}

}  // namespace

std::string WriteNewFile(int folder_fd, const std::string& name,
                         const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = "." + name + ".part";
  const int fd = ::openat(folder_fd, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Reason(errno);
  std::string error = WriteAndClose(fd, bytes);
  if (error.empty() && ::renameat(folder_fd, temporary.c_str(), folder_fd, name.c_str()) != 0) {
    error = Reason(errno);
  }
  if (!error.empty()) ::unlinkat(folder_fd, temporary.c_str(), 0);
  return error;
}

}  // namespace quorvale::frames
