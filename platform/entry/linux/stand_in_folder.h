// The private folder a picture given by name is shown from: under TMPDIR (or /tmp), named
// quorvale-picture-XXXXXX, its only entry cat.bmp, a link to the picture. The folder is locked
// for as long as a run uses it, so a start can tell the folders of killed runs from live ones.
#pragma once

#include <optional>
#include <string>

#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

class StandInFolder {
 public:
  // The folder, or empty after one line on stderr saying why it could not be made.
  static std::optional<StandInFolder> Make(const std::string& picture);
  StandInFolder(StandInFolder&& other) noexcept;
  StandInFolder(const StandInFolder&) = delete;
  StandInFolder& operator=(const StandInFolder&) = delete;
  StandInFolder& operator=(StandInFolder&&) = delete;
  ~StandInFolder();  // the link and the folder removed

  const std::string& Path() const { return path_; }
  const StandInNames& Names() const { return names_; }

 private:
  StandInFolder(std::string path, int lock_fd, StandInNames names);

  std::string path_;
  int lock_fd_ = -1;  // the folder itself, open and locked
  StandInNames names_;
};

// Removes the folders that killed runs left behind: only ours, held by no run, holding nothing
// but cat.bmp.
void RemoveLeftoverStandInFolders();

}  // namespace quorvale::entry
