// The tests' one private folder: fresh under the temporary directory, removed with everything in
// it. The folder lies inside a private folder of its own, so that what a test keeps beside it (a
// tool's stdout, stderr and TMPDIR) is still the test's own.
#pragma once

#include <filesystem>
#include <string>

namespace quorvale::testing {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }  // empty if it could not be made
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
};

// The whole file, or an empty string if it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
bool WriteFile(const std::filesystem::path& file, const std::string& content);

}  // namespace quorvale::testing
