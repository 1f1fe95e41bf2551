#include "tools/frames/picture_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace quorvale::frames {

PictureFolder::PictureFolder(const std::filesystem::path& picture) {
  const std::error_code failure = Make(picture);
  if (failure) error_ = "cannot prepare a folder for the picture (" + failure.message() + ")";
}

std::error_code PictureFolder::Make(const std::filesystem::path& picture) {
  std::error_code failure;
  // Resolved before the current directory changes, so that a relative name keeps its meaning.
  const std::filesystem::path target = std::filesystem::absolute(picture, failure);
  if (failure) return failure;
  const std::filesystem::path previous = std::filesystem::current_path(failure);
  if (failure) return failure;
  std::string name =
      (std::filesystem::temp_directory_path(failure) / "quorvale-frames-XXXXXX").string();
  if (failure) return failure;
  if (::mkdtemp(name.data()) == nullptr) return {errno, std::generic_category()};
  folder_ = name;
  std::filesystem::create_symlink(target, folder_ / "cat.bmp", failure);
  if (failure) return failure;
  std::filesystem::current_path(folder_, failure);
  if (!failure) previous_ = previous;
  return failure;
}

PictureFolder::~PictureFolder() {
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  // remove_all removes the link itself, never what it points to.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace quorvale::frames
