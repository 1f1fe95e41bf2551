#include "tools/frames/run_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "tools/frames/file_write.h"
#include "tools/frames/leftover_runs.h"

namespace quorvale::frames {

namespace fs = std::filesystem;

namespace {

const char kStampText[] =
    "This folder was written by quorvale-frames. A later run into it replaces the files it wrote\n"
    "(step-*.png, sheet.png, period.webp, period.gif, steps.tsv) and keeps every other file.\n";

std::string Reason(int error = errno) { return std::strerror(error); }

// What a new folder gets when it is made the usual way.
mode_t NewFolderMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

// renameat2's flags are not on every file system; without them, two plain renames do the same,
// with a moment in which the output folder is missing.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  return errno == EINVAL ? ::rename(from.c_str(), to.c_str()) : -1;
}

}  // namespace

RunFolder::RunFolder(const OutputTarget& target) : target_(target) {
  error_ = Make();
  if (error_.empty()) {
    const std::vector<std::uint8_t> stamp(kStampText, kStampText + sizeof kStampText - 1);
    error_ = Write(kStampName, stamp);
  }
}

// Locked for as long as the run lives, so that a later run can tell it from one that was killed.
std::string RunFolder::Make() {
  std::string name = (target_.folder.parent_path() / kRunFolderPrefix).string() + "XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    return target_.shown + ": cannot write here (" + Reason() + ")";
  }
  folder_ = name;
  cleanup_.emplace(folder_);
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    return target_.shown + ": cannot write here (" + Reason() + ")";
  }
  return {};
}

RunFolder::~RunFolder() {
  if (fd_ >= 0) ::close(fd_);
  std::error_code ignored;
  if (!committed_ && !folder_.empty()) fs::remove_all(folder_, ignored);
}

std::string RunFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string error = WriteNewFile(fd_, name, bytes);
  if (error.empty()) return {};
  return (fs::path(target_.shown) / name).string() + ": " + error + "; " + target_.shown +
         (target_.exists ? " is left as it was" : " was not made");
}

std::string RunFolder::Commit() {
  const SignalsHeld held;  // a signal now would leave two half runs
  // The earlier run ends up under the run's hidden name: locked, it is not taken for a killed
  // run's leftover while its files are cleared and the user's moved back.
  const int earlier_fd =
      target_.exists ? ::open(target_.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (earlier_fd >= 0) ::flock(earlier_fd, LOCK_EX);
  std::string error;
  if (::fchmod(fd_, target_.exists ? target_.mode : NewFolderMode()) != 0) error = Reason();
  if (error.empty()) error = SwapIn();
  if (!error.empty()) error = target_.shown + ": cannot put the run in place (" + error + ")";
  if (error.empty()) {
    committed_ = true;
    cleanup_.reset();
    if (target_.exists) error = ClearEarlierRun(folder_);
  }
  if (earlier_fd >= 0) ::close(earlier_fd);
  return error;
}

// Afterwards the run is at the output folder, and the earlier one at folder_.
std::string RunFolder::SwapIn() {
  const fs::path& to = target_.folder;
  if (!target_.exists) return RenameNoReplace(folder_, to) == 0 ? std::string() : Reason();
  if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    return {};
  }
  if (errno != EINVAL) return Reason();
  const fs::path aside = folder_.string() + "-earlier";
  if (::rename(to.c_str(), aside.c_str()) != 0) return Reason();
  if (::rename(folder_.c_str(), to.c_str()) != 0) {
    const std::string error = Reason();
    ::rename(aside.c_str(), to.c_str());
    return error;
  }
  ::rmdir(folder_.c_str());
  folder_ = aside;
  return {};
}

std::string RunFolder::ClearEarlierRun(const fs::path& earlier) {
  std::error_code error;
  // Listed first, so that what is removed or moved cannot disturb the listing.
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(earlier, error)) {
    entries.push_back(entry);
  }
  for (const fs::directory_entry& entry : entries) {
    if (error) break;
    const fs::path name = entry.path().filename();
    // Checked before the run to be a plain file when it has one of the tool's names.
    if (IsOwnName(name.string()) && entry.is_regular_file(error) && !entry.is_symlink(error)) {
      fs::remove(entry.path(), error);
    } else if (RenameNoReplace(entry.path(), target_.folder / name) != 0) {
      error = std::error_code(errno, std::generic_category());
    }
  }
  if (!error) fs::remove(earlier, error);
  if (!error) return {};
  return target_.shown + ": the run is in place, but the earlier run's folder " + earlier.string() +
         " is left over (" + error.message() + ")";
}

}  // namespace quorvale::frames
