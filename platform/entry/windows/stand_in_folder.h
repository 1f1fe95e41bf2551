// The private folder a picture given by name (or dropped on the .exe) is shown from: in the
// user's temporary folder, named quorvale-picture-XXXXXX, its only entry cat.bmp, standing for
// the picture: a link where the system lets us make one, a copy where not. A run holds the folder
// open without letting anyone delete it, so a start can tell a killed run's folder from a live one.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

class StandInFolder {
 public:
  // The folder, entered, or empty after one line saying why it could not be made.
  static std::optional<StandInFolder> Make(const std::string& picture);
  StandInFolder(StandInFolder&& other) noexcept;
  StandInFolder(const StandInFolder&) = delete;
  StandInFolder& operator=(const StandInFolder&) = delete;
  StandInFolder& operator=(StandInFolder&&) = delete;
  ~StandInFolder();  // the stand-in and the folder removed

  const StandInNames& Names() const { return names_; }

 private:
  StandInFolder(std::wstring path, HANDLE hold, StandInNames names);

  std::wstring path_;
  HANDLE hold_ = INVALID_HANDLE_VALUE;
  StandInNames names_;
};

// Removes the folders killed runs left behind: only ours, held by no run, holding nothing but
// cat.bmp.
void RemoveLeftoverStandInFolders();

}  // namespace quorvale::entry
