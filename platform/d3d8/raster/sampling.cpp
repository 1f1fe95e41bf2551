/*
 * Accepts only wrap and clamp addressing; for other modes the caller gets nullopt to handle.
 */
#include "platform/d3d8/raster/sampling.h"

namespace quorvale::platform {

std::optional<Addressing> AddressingFor(DWORD mode) {
  if (mode == D3DTADDRESS_WRAP) return Addressing::kWrap;
  if (mode == D3DTADDRESS_CLAMP) return Addressing::kClamp;
  return std::nullopt;
}

}  // namespace quorvale::platform
