// One headless run of the program's own code: its device for a window without a presentation
// target (so Present lands in the headless sink), its scene resources, its frame bracket under a
// fake clock, and its teardown.
#pragma once

#include <windows.h>

#include <string>

#include "tools/frames/image.h"

namespace quorvale::frames {

class ProgramSession {
 public:
  ProgramSession();   // the fake clock in, the program's schedule at its start
  ~ProgramSession();  // the program's teardown, then the real clock back
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Each gives one line for the user when it fails, empty otherwise.
  std::string StartDevice();
  // InitSceneResources, which reads cat.bmp from the current directory; picture names it.
  std::string LoadScene(const std::string& picture);

  // One frame of the main loop with the clock reading now.
  void RenderAt(DWORD now);
  // The current render target, and the last frame the window was shown.
  bool ReadState(Image& state) const;
  bool ReadPresented(Image& frame) const;

 private:
  DWORD now_ = 0;
};

}  // namespace quorvale::frames
