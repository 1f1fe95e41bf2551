// The program's loader reads "cat.bmp" from the current directory. To let it read any picture, a
// private folder whose cat.bmp links to the picture becomes the current directory for a while.
#pragma once

#include <filesystem>
#include <string>

namespace quorvale::frames {

class PictureFolder {
 public:
  // Enters the folder; error() says why when it could not be made or entered.
  explicit PictureFolder(const std::filesystem::path& picture);
  // Back to the directory it was entered from; the link and the folder are removed, the picture
  // is not touched.
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  const std::string& error() const { return error_; }

 private:
  std::error_code Make(const std::filesystem::path& picture);

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::string error_;
};

}  // namespace quorvale::frames
