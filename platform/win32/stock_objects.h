// The stock objects and system resources the layer hands out: tokens that stand for them.
#pragma once

#include <windows.h>

namespace quorvale::win32 {

bool IsBlackBrush(HBRUSH brush);

}  // namespace quorvale::win32
