// The message box on X11, drawn with Xlib on a connection of its own inside the program's own
// process: whatever ends the process, the server then closes the connection and takes the box
// with it. (A box in a child process outlived a program killed while it waited.)
#pragma once

#include <string>

namespace quorvale::win32 {

// Shows caption and text above an OK button, over the X window owner (or 0), and returns once the
// box is answered: OK clicked, Return, Escape or space pressed, the window manager's close, a
// quit signal, or another client destroying the box, since then nobody can click it. False when
// the X server could not be reached, and nothing was shown.
bool ShowX11MessageBox(const std::string& caption, const std::string& text, unsigned long owner);

}  // namespace quorvale::win32
