// What a user of the check must know that differs between the stand-in and a real Direct3D 8:
// whether it can run without a display, and how.
#pragma once

namespace quorvale::conformance {

// A paragraph for --help, ending in a line break; empty where there is nothing to say.
const char* DisplayHelp();

// What to do when no window could be made for the device, to follow its reason; empty where
// there is nothing to do.
const char* NoWindowAdvice();

}  // namespace quorvale::conformance
