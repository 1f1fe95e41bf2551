#include "tools/frames/leftover_runs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "tools/frames/output_folder.h"
#include "tools/frames/program_session.h"

namespace quorvale::frames {

namespace {

constexpr std::string_view kSetAside = "-earlier";
constexpr std::size_t kUniquePart = 6;      // the XXXXXX that mkdtemp fills in
constexpr char kPictureName[] = "cat.bmp";  // what the program reads

// A file of the run's own, or one it was writing: ".step-003.png.part".
bool IsRunFileName(std::string_view name) {
  constexpr std::string_view kPart = ".part";
  if (name.size() > 1 + kPart.size() && name.front() == '.' && name.ends_with(kPart)) {
    name = name.substr(1, name.size() - 1 - kPart.size());
  }
  return IsOwnName(name);
}

// The names in the open folder, or false when it cannot be listed.
bool ListNames(int folder_fd, std::vector<std::string>& names) {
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

bool IsPlainFile(int folder_fd, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

// Only a folder whose every entry is a plain file of the run's, the stamp among them: a user's
// file that a killed run was moving back stays where it is, and so does its folder.
bool HoldsOnlyARunsFiles(int folder_fd, const std::vector<std::string>& names) {
  const bool stamped = std::find(names.begin(), names.end(), kStampName) != names.end();
  return stamped && std::all_of(names.begin(), names.end(), [&](const std::string& name) {
           return IsRunFileName(name) && IsPlainFile(folder_fd, name);
         });
}

using Contents = bool (*)(int folder_fd, const std::vector<std::string>& names);

// The picture's folder holds cat.bmp alone, or the BMP of the tool's own while it is written.
bool HoldsOnlyAPicture(int folder_fd, const std::vector<std::string>& names) {
  return !names.empty() && std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    struct stat info {};
    const bool kind = ::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                      (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
    return kind && (name == kPictureName || name == std::string(".") + kPictureName + ".part");
  });
}

// Each of mkdtemp's six characters is a letter or a digit.
bool IsUniquePart(std::string_view name) {
  return name.size() == kUniquePart && std::all_of(name.begin(), name.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0;
         });
}

void RemoveIfDead(const std::filesystem::path& folder, Contents holds_only_its_own) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<std::string> names;
  // A lock that is held is a run at work.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ListNames(fd, names) &&
      holds_only_its_own(fd, names)) {
    for (const std::string& name : names) ::unlinkat(fd, name.c_str(), 0);
    ::rmdir(folder.c_str());
  }
  ::close(fd);
}

}  // namespace

bool IsRunFolderName(std::string_view name) {
  if (!name.starts_with(kRunFolderPrefix)) return false;
  name.remove_prefix(std::string_view(kRunFolderPrefix).size());
  if (name.ends_with(kSetAside)) name.remove_suffix(kSetAside.size());
  return IsUniquePart(name);
}

void RemoveLeftoverRuns(const std::filesystem::path& parent) {
  std::error_code error;
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
    if (IsRunFolderName(entry.path().filename().string())) found.push_back(entry.path());
  }
  for (const auto& folder : found) RemoveIfDead(folder, HoldsOnlyARunsFiles);
}

void RemoveLeftoverPictureFolders(const std::filesystem::path& tmpdir) {
  std::error_code error;
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(tmpdir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kPictureFolderPrefix) &&
        IsUniquePart(
            std::string_view(name).substr(std::string_view(kPictureFolderPrefix).size()))) {
      found.push_back(entry.path());
    }
  }
  for (const auto& folder : found) RemoveIfDead(folder, HoldsOnlyAPicture);
}

}  // namespace quorvale::frames
