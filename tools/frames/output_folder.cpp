#include "tools/frames/output_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace quorvale::frames {

namespace fs = std::filesystem;

namespace {

std::string CannotWriteHere(const OutputTarget& target, const std::string& why) {
  return target.shown + ": cannot write here (" + why + ")";
}

std::string Shown(const OutputTarget& target, const std::string& name) {
  return (fs::path(target.shown) / name).string();
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a link";
  return "a special file";
}

// Every entry with one of the tool's names must be a plain file, so that clearing the earlier
// run never reaches through a link or into a folder of the user's.
std::string CheckOwnEntries(const OutputTarget& target) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(target.folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsOwnName(name)) continue;
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0) {
      return CannotWriteHere(target, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
      return Shown(target, name) + ": is " + KindOf(info.st_mode) +
             ", not a file this tool wrote; move it out of the way";
    }
  }
  return error ? CannotWriteHere(target, error.message()) : std::string();
}

bool IsStamped(const fs::path& folder) {
  struct stat info {};
  return ::lstat((folder / kStampName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder exists: it must be a plain folder on the same file system as its parent, and
// empty or the tool's own.
std::string InspectFolder(const struct stat& info, OutputTarget& target) {
  if (S_ISLNK(info.st_mode)) return target.shown + ": is a link to a folder that does not exist";
  if (!S_ISDIR(info.st_mode)) return target.shown + ": is not a folder";
  struct stat parent {};
  if (::stat(target.folder.parent_path().c_str(), &parent) != 0 || parent.st_dev != info.st_dev) {
    return target.shown +
           ": is a mount point, and a run is put in place beside it; give a folder inside it";
  }
  target.exists = true;
  target.mode = info.st_mode & 07777;
  std::error_code error;
  const bool empty = fs::is_empty(target.folder, error);
  if (error) return CannotWriteHere(target, error.message());
  if (empty) return {};
  if (!IsStamped(target.folder)) {
    return target.shown +
           ": holds files this tool did not write; give an empty or a new folder with --out";
  }
  return CheckOwnEntries(target);
}

}  // namespace

std::string StepFileName(int step, int last_step) {
  const std::size_t width = std::max<std::size_t>(3, std::to_string(last_step).size());
  const std::string digits = std::to_string(step);
  return "step-" + std::string(width - std::min(width, digits.size()), '0') + digits + ".png";
}

bool IsOwnName(std::string_view name) {
  if (name == kStampName || name == kSheetName || name == kTableName || name == kPeriodName ||
      name == kPeriodGifName) {
    return true;
  }
  constexpr std::string_view kPrefix = "step-";
  constexpr std::string_view kSuffix = ".png";
  if (name.size() < kPrefix.size() + 3 + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// A mistyped path is not made into folders: only out itself is made, in a folder that is there.
std::string CheckParent(const OutputTarget& target) {
  struct stat info {};
  if (::lstat(target.folder.parent_path().c_str(), &info) == 0 || errno != ENOENT) return {};
  const fs::path given = fs::path(target.shown).lexically_normal();
  const fs::path parent = (given.has_filename() ? given : given.parent_path()).parent_path();
  return target.shown + ": the folder " + parent.string() +
         " does not exist; make it first, or give --out a folder in one that does";
}

}  // namespace

std::string InspectOutput(const std::string& out, OutputTarget& target) {
  target = OutputTarget{out, {}, false, 0};
  std::error_code error;
  target.folder = fs::weakly_canonical(fs::absolute(out, error), error);
  if (error) return CannotWriteHere(target, error.message());
  // "new/", as tab completion writes it, is the folder new.
  if (!target.folder.has_filename()) target.folder = target.folder.parent_path();
  // A run replaces the whole folder, so the shell would be left in a removed one.
  if (target.folder == fs::current_path(error)) {
    return target.shown + ": is the current directory; give --out a folder inside or beside it";
  }
  if (target.folder == target.folder.root_path()) {
    return target.shown + ": is the root folder; give --out a folder of its own";
  }
  struct stat info {};
  if (::lstat(target.folder.c_str(), &info) == 0) return InspectFolder(info, target);
  if (errno != ENOENT) return CannotWriteHere(target, std::strerror(errno));
  return CheckParent(target);
}

std::string PictureInTheWay(const std::string& picture, const OutputTarget& target) {
  std::error_code error;
  const fs::path file = fs::canonical(picture, error);
  if (error || file.parent_path() != target.folder) return {};  // the load says what is wrong
  if (!IsOwnName(file.filename().string())) return {};
  return picture + ": the run would write over it in " + target.shown +
         "; copy it elsewhere or give another --out";
}

}  // namespace quorvale::frames
