// Keeps a decoder library's own complaints off the user's terminal while it runs: a library that
// prints the faults it meets on stderr would say them twice, and the user gets the reason once, in
// the program's own line, from the error the library hands back. A sanitizer's report, should one
// come from inside the decoder, still goes to the real stderr.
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
