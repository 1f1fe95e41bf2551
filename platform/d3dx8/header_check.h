// The signatures and header checks of the formats that the systems decode (PNG, JPEG, WebP), read
// before any decoder sees the file: decoders allocate whatever a header asks for, so a tiny file
// must not ask for gigabytes, nor a short one be shown with memory it never filled. Every system's
// decoders start here, so a bad file reads the same on each. The formats we decode ourselves keep
// their header knowledge in formats/; the table of all of them is picture_formats.h.
#pragma once

#include <optional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

bool HasPngSignature(Bytes file);
bool HasJpegSignature(Bytes file);
bool HasWebpSignature(Bytes file);

// Empty when the header is too short or does not say; the decoder then refuses the file itself.
std::optional<DeclaredSize> DeclaredPngSize(Bytes file);
// Only an extended WebP declares a canvas larger than the plain ones' 16383 a side.
std::optional<DeclaredSize> DeclaredWebpSize(Bytes file);

// For a file with the PNG signature: no chunk runs past the end of the file before the end chunk.
LoadStatus CheckPngExtent(Bytes file);

// The declared size within the decode budget, and for PNG the extent above: the decoder cannot say
// where its data ended early, only that reading failed.
LoadStatus CheckPngHeader(Bytes file);
LoadStatus CheckWebpHeader(Bytes file);

}  // namespace quorvale::d3dx8
