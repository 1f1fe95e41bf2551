// Progress on one line of stderr that rewrites itself, ended with a newline when the work is done
// or given up, so that whatever follows starts on a line of its own.
#pragma once

#include <cstddef>
#include <string>

namespace quorvale::frames {

class Progress {
 public:
  Progress() = default;
  ~Progress() { End(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(const std::string& text);
  void End();

 private:
  std::size_t shown_ = 0;  // length of the line on screen, 0 when there is none
};

}  // namespace quorvale::frames
