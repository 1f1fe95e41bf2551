// Progress on one line of stderr that rewrites itself, ended with a newline when the work is done
// or given up, so that whatever follows starts on a line of its own. Only on a terminal: in a log
// file the rewritten line would be a pile of records joined by carriage returns.
#pragma once

#include <cstddef>
#include <string>

namespace quorvale::frames {

class Progress {
 public:
  Progress();
  ~Progress() { End(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(const std::string& text);
  void End();

 private:
  bool on_terminal_;
  std::size_t shown_ = 0;  // length of the line on screen, 0 when there is none
};

}  // namespace quorvale::frames
