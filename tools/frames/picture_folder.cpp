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
  return failure ? failure.message() : std::string();
}

}  // namespace

PictureFolder::PictureFolder(const std::filesystem::path& picture) {
  std::error_code failure;
  // Resolved before the current directory changes, so that a relative name keeps its meaning.
  const std::filesystem::path target = std::filesystem::absolute(picture, failure);
  std::string reason = failure ? failure.message() : Make();
  if (reason.empty()) reason = Link(target, folder_ / kLoadedName);
  Finish(reason);
}

PictureFolder::PictureFolder(const Image& picture) {
  std::string reason = Make();
  if (reason.empty()) reason = SaveBmp(picture, (folder_ / kLoadedName).string());
  Finish(reason);
}

std::string PictureFolder::Make() {
  std::error_code failure;
  std::string name =
      (std::filesystem::temp_directory_path(failure) / "quorvale-frames-XXXXXX").string();
  if (failure) return failure.message();
  if (::mkdtemp(name.data()) == nullptr) return std::strerror(errno);
  folder_ = name;
  return {};
}

std::string PictureFolder::Enter() {
  std::error_code failure;
  const std::filesystem::path previous = std::filesystem::current_path(failure);
  if (!failure) std::filesystem::current_path(folder_, failure);
  if (failure) return failure.message();
  previous_ = previous;
  return {};
}

// Enters the folder when all before went well.
void PictureFolder::Finish(std::string reason) {
  if (reason.empty()) reason = Enter();
  if (!reason.empty()) error_ = "cannot prepare a folder for the picture (" + reason + ")";
}

PictureFolder::~PictureFolder() {
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  // remove_all removes a link itself, never what it points to.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace quorvale::frames
