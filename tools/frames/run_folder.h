// A run is written into a fresh, private folder beside the output folder and swapped in only
// when every file of it is complete: a failed or interrupted run leaves the earlier output as it
// was, and a shorter run leaves no frames of a longer one behind. Each file in it is new: written
// under a temporary name that no link or earlier file can stand in for, every write and the close
// checked, then renamed to its own name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/frames/output_folder.h"
#include "tools/frames/signal_cleanup.h"

namespace quorvale::frames {

class RunFolder {
 public:
  // Makes the folder, stamped as the tool's own; error() says why when there is none.
  explicit RunFolder(const OutputTarget& target);
  // Removes the folder and what is in it, unless the run was put in place.
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::string& error() const { return error_; }
  // Each gives empty, or one line for the user that names the file as it would have been.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Puts the run where the output folder is, and clears the earlier run's files from it; the
  // files there that are not the tool's own move into the new folder.
  std::string Commit();

 private:
  std::string Make();
  std::string SwapIn();
  std::string ClearEarlierRun(const std::filesystem::path& earlier);

  OutputTarget target_;
  std::filesystem::path folder_;
  int fd_ = -1;
  std::optional<SignalCleanup> cleanup_;
  bool committed_ = false;
  std::string error_;
};

}  // namespace quorvale::frames
