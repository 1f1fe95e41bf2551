#include "platform/d3dx8/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace quorvale::d3dx8 {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The folder the path was looked up in, as the user would look for it.
std::string FolderOf(const char* path) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(path, error);
  if (error) return "the current directory";
  return absolute.parent_path().string();
}

// What a link that open could not follow points to; empty when path is no link.
std::string LinkTarget(const char* path) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink(path, error);
  return error ? std::string() : target.string();
}

LoadStatus OpenFailure(const char* path, int error) {
  if (error == ENOENT) {
    const std::string target = LinkTarget(path);
    if (!target.empty()) return LinkToMissingFile(target);
  }
  if (error == ENOENT || error == ENOTDIR) return NoSuchFile(FolderOf(path));
  if (error == EISDIR) return IsADirectory();
  return Unreadable(std::strerror(error));
}

LoadStatus ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EISDIR ? IsADirectory() : Unreadable(std::strerror(errno));
    if (got == 0) break;  // the file shrank while we read it
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return Loaded();
}

}  // namespace

LoadStatus ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                         std::uint64_t max_bytes) {
  bytes.clear();
  // Without O_NONBLOCK a pipe named like the picture would hold the open until a writer came.
  const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return OpenFailure(path, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Unreadable(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return IsADirectory();
  // A pipe or a device has no size to check in advance, and may never end.
  if (!S_ISREG(info.st_mode)) return Unreadable("not a regular file");
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_bytes) return FileTooLarge(size, max_bytes);
  bytes.resize(static_cast<std::size_t>(size));
  return ReadAll(file.get(), bytes);
}

}  // namespace quorvale::d3dx8
