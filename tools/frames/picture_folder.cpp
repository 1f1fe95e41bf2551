#include "tools/frames/picture_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "tools/frames/bmp_out.h"

namespace quorvale::frames {

namespace {

constexpr char kLoadedName[] = "cat.bmp";

std::string Link(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::error_code failure;
  std::filesystem::create_symlink(target, link, failure);
  return failure ? "(" + failure.message() + ")" : std::string();
}

}  // namespace

PictureFolder::PictureFolder(const std::filesystem::path& picture) {
  std::error_code failure;
  // Resolved before the current directory changes, so that a relative name keeps its meaning.
  const std::filesystem::path target = std::filesystem::absolute(picture, failure);
  std::string reason = failure ? "(" + failure.message() + ")" : Make();
  if (reason.empty()) reason = Link(target, folder_ / kLoadedName);
  Finish(reason);
}

PictureFolder::PictureFolder(const Image& picture) {
  std::string reason = Make();
  if (reason.empty()) {
    const std::string unsaved = SaveBmp(picture, (folder_ / kLoadedName).string());
    if (!unsaved.empty()) reason = "(" + unsaved + ")";
  }
  Finish(reason);
}

// The folder under TMPDIR, or /tmp when it is unset; a failure names which. Each step gives empty,
// or the words that follow "cannot make a folder for the picture".
std::string PictureFolder::Make() {
  const char* tmpdir = std::getenv("TMPDIR");
  const bool given = tmpdir != nullptr && *tmpdir != '\0';
  const std::string base = given ? tmpdir : "/tmp";
  std::string name = (std::filesystem::path(base) / "quorvale-frames-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    return "in " + (given ? "TMPDIR=" + base : base + " (TMPDIR is not set)") + " (" +
           std::strerror(errno) + ")";
  }
  folder_ = name;
  cleanup_.emplace(folder_);
  return {};
}

void PictureFolder::Finish(const std::string& reason) {
  if (!reason.empty()) error_ = "cannot make a folder for the picture " + reason;
}

PictureFolder::~PictureFolder() {
  std::error_code ignored;
  // remove_all removes a link itself, never what it points to.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::filesystem::path& folder) {
  std::error_code failure;
  const std::filesystem::path previous = std::filesystem::current_path(failure);
  if (!failure) std::filesystem::current_path(folder, failure);
  if (failure) {
    error_ =
        "cannot enter the picture's folder " + folder.string() + " (" + failure.message() + ")";
    return;
  }
  previous_ = previous;
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
}

}  // namespace quorvale::frames
