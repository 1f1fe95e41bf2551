// Where the layer asks whether a test wants this call to fail (see seams/failure_seam.h). Only the
// calls whose failure the program must handle at start-up and in the frame can be made to fail.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvale::platform {

// True, with result set to the planned failure, when a test planned this call of operation
// ("Interface::Method") to fail.
bool FailureInjected(std::string_view operation, HRESULT& result);

}  // namespace quorvale::platform
