/*
 * Gives a test a folder of its own for as long as a ScratchFolder lives, plus whole-file binary
 * reading and writing.
 */
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace quorvale::testing {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable buffer. On failure both paths stay
  // empty and the destructor does nothing.
  if (mkdtemp(pattern.data()) == nullptr) return;
  root_ = pattern;
  path_ = root_ / "work";
  std::error_code failed;
  if (!std::filesystem::create_directory(path_, failed)) path_.clear();
}

ScratchFolder::~ScratchFolder() {
  if (root_.empty()) return;
  std::error_code ignored;
  // A test may have taken its own permissions away to see a refusal.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  // Errors go to a code because a destructor must not throw.
  std::filesystem::remove_all(root_, ignored);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace quorvale::testing
