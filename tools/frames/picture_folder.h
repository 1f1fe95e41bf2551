// The program's loader reads "cat.bmp" from the current directory. To let it read any picture, a
// private folder whose cat.bmp is that picture becomes the current directory while it loads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/frames/image.h"
#include "tools/frames/signal_cleanup.h"

namespace quorvale::frames {

class PictureFolder {
 public:
  // A folder under TMPDIR whose cat.bmp links to the picture file; error() says why when the
  // folder could not be made.
  explicit PictureFolder(const std::filesystem::path& picture);
  // The same, with the picture itself written there as a 24-bit BMP.
  explicit PictureFolder(const Image& picture);
  // Removes the folder with what is in it; a linked picture is not touched. A signal that ends
  // the run removes it too.
  ~PictureFolder();
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::string Make();
  void Finish(const std::string& reason);

  std::filesystem::path folder_;
  std::optional<SignalCleanup> cleanup_;
  std::string error_;
};

// Another current directory for as long as this lives, then the one before.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& folder);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  const std::string& error() const { return error_; }

 private:
  std::filesystem::path previous_;
  std::string error_;
};

}  // namespace quorvale::frames
