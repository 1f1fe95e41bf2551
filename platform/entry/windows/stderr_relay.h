// The program's stderr while it runs on a stood-in picture: a pipe whose lines a thread passes on
// with the user's names, to the launcher's own stderr, or into a box where there is none (a picture
// dropped on the .exe), as the program itself would show them.
#pragma once

#include <windows.h>

#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

class StderrRelay {
 public:
  explicit StderrRelay(const StandInNames& names);
  ~StderrRelay();  // every line passed on, the launcher's stderr back in place
  StderrRelay(const StderrRelay&) = delete;
  StderrRelay& operator=(const StderrRelay&) = delete;

 private:
  static DWORD WINAPI Relay(void* self);

  LineRewriter rewriter_;
  HANDLE original_ = NULL;  // a copy of the launcher's stderr; none when it had none
  HANDLE read_end_ = NULL;
  HANDLE thread_ = NULL;
};

}  // namespace quorvale::entry
