// ReadWholeFile over the POSIX file calls.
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

LoadStatus ReadSome(int fd, std::uint8_t* into, std::size_t want, std::size_t& got) {
  ssize_t count = 0;
  do {
    count = ::read(fd, into, want);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return errno == EISDIR ? IsADirectory() : Unreadable(std::strerror(errno));
  got = static_cast<std::size_t>(count);
  return Loaded();
}

}  // namespace

LoadStatus ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                         std::uint64_t max_bytes) {
  bytes.clear();
  // Without O_NONBLOCK a pipe named like the picture would hold the open until a writer came.
  const OwnedFile file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK), -1, ::close);
  if (!file.is_open()) return OpenFailure(path, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return Unreadable(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return IsADirectory();
  // A pipe or a device has no size to check in advance, and may never end.
  if (!S_ISREG(info.st_mode)) return Unreadable("not a regular file");
  // A file of /proc or /sys says it is empty and then has contents.
  if (info.st_size == 0) {
    std::uint8_t probe = 0;
    std::size_t got = 0;
    if (ReadSome(file.get(), &probe, 1, got).ok() && got > 0) {
      return Unreadable("not a regular file with contents");
    }
  }
  return ReadOpenFile(static_cast<std::uint64_t>(info.st_size), max_bytes, bytes,
                      [&file](std::uint8_t* into, std::size_t want, std::size_t& got) {
                        return ReadSome(file.get(), into, want, got);
                      });
}

}  // namespace quorvale::d3dx8
