// The size that a PNG or TGA header declares, read without decoding, so that a picture too large
// for the device is refused before the decoder allocates room for it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

struct DeclaredSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

bool HasPngSignature(Bytes file);
bool HasJpegSignature(Bytes file);
// TGA has no signature: a header whose fields all hold values a TGA can have is taken for one.
bool LooksLikeTga(Bytes file);

// Empty when the header is too short or does not say; the decoder then refuses the file itself.
std::optional<DeclaredSize> DeclaredPngSize(Bytes file);
std::optional<DeclaredSize> DeclaredTgaSize(Bytes file);

// An empty picture is no picture; one larger than the device takes is refused as too large.
LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height,
                             const TextureLimits& limits);

}  // namespace quorvale::d3dx8
