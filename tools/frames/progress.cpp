#include "tools/frames/progress.h"

#include <unistd.h>

#include <cstdio>

namespace quorvale::frames {

Progress::Progress() : on_terminal_(::isatty(STDERR_FILENO) == 1) {}

void Progress::Show(const std::string& text) {
  if (!on_terminal_) return;
  // Spaces cover what is left of a longer line before.
  const int cover = shown_ > text.size() ? static_cast<int>(shown_ - text.size()) : 0;
  std::fprintf(stderr, "\r%s%*s", text.c_str(), cover, "");
  std::fflush(stderr);
  shown_ = text.size() + static_cast<std::size_t>(cover);
}

void Progress::End() {
  if (shown_ == 0) return;
  std::fputc('\n', stderr);
  shown_ = 0;
}

}  // namespace quorvale::frames
