// Test seam: makes one chosen platform call fail, to walk every failure path of the program's
// start-up. The program never includes this.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvale::seams {

// The nth call from now (1 = the next one) of operation fails once with result. Operations are
// named "Interface::Method", e.g. "IDirect3DDevice8::CreateTexture".
void FailCall(std::string_view operation, int nth, HRESULT result);
void ClearFailures();

}  // namespace quorvale::seams
