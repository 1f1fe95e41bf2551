#include "tools/conformance/system_notes.h"

namespace quorvale::conformance {

// Windows always has a desktop to make the window on.
const char* DisplayHelp() { return ""; }

const char* NoWindowAdvice() { return ""; }

}  // namespace quorvale::conformance
