/*
 * Finds a font file by trying fontconfig's answer and then the fixed paths; both go through the
 * same test of name and existence, and an empty string means neither gave one.
 */
#include "tools/frames/font_path.h"

#include <stdio.h>

#include <array>
#include <filesystem>

namespace quorvale::frames {

namespace {

const char* const kDebianFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// fc-match always answers with some font, so only an answer that is DejaVu Sans counts.
bool IsDejaVuSans(const std::filesystem::path& file) {
  // DejaVuSans-Bold.ttf passes and DejaVuSansMono.ttf does not. The error code keeps an unreadable
  // path from throwing; it just counts as no file.
  const std::string name = file.filename().string();
  std::error_code error;
  return name.rfind("DejaVuSans", 0) == 0 && name.find("Mono") == std::string::npos &&
         std::filesystem::is_regular_file(file, error);
}

std::string AskFontconfig() {
  FILE* answer = ::popen("fc-match -f '%{file}' 'DejaVu Sans:style=Bold' 2>/dev/null", "r");
  if (answer == nullptr) return {};
  std::string file;
  std::array<char, 512> chunk{};
  // A path longer than one chunk arrives in pieces and is joined here.
  while (::fgets(chunk.data(), static_cast<int>(chunk.size()), answer) != nullptr) {
    file += chunk.data();
  }
  ::pclose(answer);
  return IsDejaVuSans(file) ? file : std::string();
}

}  // namespace

std::string FindLabelFont() {
  const std::string found = AskFontconfig();
  if (!found.empty()) return found;
  // Bold is tried before the regular face.
  for (const char* file : kDebianFonts) {
    if (IsDejaVuSans(file)) return file;
  }
  return {};
}

}  // namespace quorvale::frames
