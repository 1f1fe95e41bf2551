// The program's loader reads "cat.bmp" from the current directory. To let it read any picture, a
// private folder whose cat.bmp is that picture becomes the current directory for a while.
#pragma once

#include <filesystem>
#include <string>

#include "tools/frames/image.h"

namespace quorvale::frames {

class PictureFolder {
 public:
  // Enters a folder whose cat.bmp links to the picture file; error() says why when the folder
  // could not be made or entered.
  explicit PictureFolder(const std::filesystem::path& picture);
  // The same, with the picture itself written there as a 24-bit BMP.
  explicit PictureFolder(const Image& picture);
  // Back to the directory it was entered from; the folder is removed with what is in it, and a
  // linked picture is not touched.
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  const std::string& error() const { return error_; }

 private:
  // Each gives empty, or the reason it failed.
  std::string Make();
  std::string Enter();
  void Finish(std::string reason);

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::string error_;
};

}  // namespace quorvale::frames
