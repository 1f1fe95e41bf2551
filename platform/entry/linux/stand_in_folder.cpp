/*
 * Makes a private temporary folder with cat.bmp as a symbolic link to the user's picture, and
 * moves the process into it, so that a program opening cat.bmp there reads that picture. An
 * exclusive flock on the folder's descriptor marks it as in use while the StandInFolder lives; the
 * destructor removes link and folder. The kernel drops the lock once no process holds the
 * descriptor, so a killed run leaves an unlocked folder, which the cleanup recognises by getting
 * the lock.
 */
#include "platform/entry/linux/stand_in_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quorvale::entry {

namespace {

constexpr char kPrefix[] = "quorvale-picture-";
constexpr std::size_t kUniquePart = 6;  // the XXXXXX that mkdtemp fills in
constexpr char kStandInName[] = "cat.bmp";

std::string TempRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

bool IsOurName(const std::string& name) {
  // The prefix has 17 characters, so only names of exactly 23 match.
  const std::string prefix = kPrefix;
  return name.size() == prefix.size() + kUniquePart && name.compare(0, prefix.size(), prefix) == 0;
}

// The names in the open folder, or false when it cannot be listed.
bool ListNames(int folder_fd, std::vector<std::string>& names) {
  // closedir also closes the descriptor it was given; the duplicate keeps folder_fd open for the
  // caller's lock and unlinkat calls. Both share one read position, so a second listing would
  // start at the end.
  const int listing_fd = ::dup(folder_fd);
  DIR* listing = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
  if (listing == nullptr) {
    if (listing_fd >= 0) ::close(listing_fd);
    return false;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return true;
}

// A folder of ours that no run holds: its link and then itself go.
void RemoveIfLeftOver(int root_fd, const std::string& name) {
  struct stat info {};
  // The temporary folder is shared: a link or another user's folder may bear a matching name, and
  // is left alone.
  if (::fstatat(root_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid()) {
    return;
  }
  const int fd = ::openat(root_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<std::string> names;
  // LOCK_NB makes a folder in use fail at once instead of waiting for its run to end. Anything
  // inside besides cat.bmp keeps the folder from being touched.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ListNames(fd, names) && names.size() <= 1 &&
      (names.empty() || names[0] == kStandInName)) {
    if (!names.empty()) ::unlinkat(fd, kStandInName, 0);
    ::unlinkat(root_fd, name.c_str(), AT_REMOVEDIR);
  }
  ::close(fd);
}

std::string CurrentFolder() {
  std::error_code error;
  const auto folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

// What cat.bmp links to: the picture, or what the picture's own link names when that is missing,
// so the loader's reason is about the user's link. Empty when there is nothing to link to: the
// loader then finds no cat.bmp, as it finds no missing picture.
std::string LinkTargetFor(const std::filesystem::path& picture) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(picture, error);
  if (error || !std::filesystem::exists(status)) return std::string();
  if (std::filesystem::is_symlink(status) && !std::filesystem::exists(picture, error)) {
    const auto target = std::filesystem::read_symlink(picture, error);
    if (error) return std::string();
    return (target.is_absolute() ? target : picture.parent_path() / target).string();
  }
  return picture.string();
}

StandInNames NamesFor(const std::string& picture, const std::filesystem::path& absolute) {
  StandInNames names;
  names.folder = CurrentFolder();
  names.picture = picture;
  names.picture_path = absolute.string();
  names.picture_folder = absolute.parent_path().string();
  return names;
}

void SayCannotMake(const std::string& where, int error) {
  std::fprintf(stderr, "quorvale: cannot make a private folder in %s (%s)\n", where.c_str(),
               std::strerror(error));
}

}  // namespace

std::optional<StandInFolder> StandInFolder::Make(const std::string& picture) {
  std::error_code error;
  // Must come before the chdir, which would change what a relative name refers to.
  const std::filesystem::path absolute = std::filesystem::absolute(picture, error);
  const std::string root = TempRoot();
  std::string path = root + "/" + kPrefix + std::string(kUniquePart, 'X');
  // mkdtemp writes the unique part into path itself. An error from absolute() stops here before
  // any folder is made.
  if (error || ::mkdtemp(path.data()) == nullptr) {
    SayCannotMake(root, error ? error.value() : errno);
    return std::nullopt;
  }
  const int lock_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string target = LinkTargetFor(absolute);
  // No target counts as success, with the folder left empty.
  const bool linked = target.empty() || ::symlink(target.c_str(), (path + "/cat.bmp").c_str()) == 0;
  if (lock_fd < 0 || ::flock(lock_fd, LOCK_EX) != 0 || !linked || ::chdir(path.c_str()) != 0) {
    // Saved first, as the cleanup calls below may overwrite errno.
    const int why = errno;
    ::unlink((path + "/cat.bmp").c_str());
    ::rmdir(path.c_str());
    if (lock_fd >= 0) ::close(lock_fd);
    SayCannotMake(root, why);
    return std::nullopt;
  }
  return StandInFolder(path, lock_fd, NamesFor(picture, absolute));
}

StandInFolder::StandInFolder(std::string path, int lock_fd, StandInNames names)
    : path_(std::move(path)), lock_fd_(lock_fd), names_(std::move(names)) {}

StandInFolder::StandInFolder(StandInFolder&& other) noexcept
    : path_(std::move(other.path_)), lock_fd_(other.lock_fd_), names_(std::move(other.names_)) {
  // Leaves the moved-from object owning nothing, so its destructor returns early and the folder is
  // removed once.
  other.lock_fd_ = -1;
}

StandInFolder::~StandInFolder() {
  if (lock_fd_ < 0) return;
  ::unlinkat(lock_fd_, kStandInName, 0);
  ::rmdir(path_.c_str());
  ::close(lock_fd_);
}

void RemoveLeftoverStandInFolders() {
  const int root_fd = ::open(TempRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) return;
  std::vector<std::string> names;
  if (ListNames(root_fd, names)) {
    for (const std::string& name : names) {
      if (IsOurName(name)) RemoveIfLeftOver(root_fd, name);
    }
  }
  ::close(root_fd);
}

}  // namespace quorvale::entry
