/*
 * Holds one process-wide desktop size, which each SetDesktopSize call replaces whole.
 */
#include "platform/common/display_info.h"

namespace quorvale::platform {
namespace {
DesktopSize desktop{1024, 768};
}

void SetDesktopSize(DesktopSize size) { desktop = size; }
DesktopSize CurrentDesktopSize() { return desktop; }

}  // namespace quorvale::platform
