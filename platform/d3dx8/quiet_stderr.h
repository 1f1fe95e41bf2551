// Keeps a decoder library's own complaints off the user's terminal while it runs. The libraries
// behind SDL2_image print every fault they meet on stderr; the user gets the reason once, in the
// program's own line, from the error the library hands back.
#pragma once

namespace quorvale::d3dx8 {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real stderr while it is replaced, or -1 when nothing was replaced
};

}  // namespace quorvale::d3dx8
