// What a file is, and whether its header asks for a picture the device can take, read before any
// decoder sees it: decoders allocate whatever a header asks for, so a tiny file must not ask for
// gigabytes. Both platforms' decoders start here, so a bad file reads the same on each.
#pragma once

#include <cstdint>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

enum class PictureKind { kBmp, kPng, kJpeg, kTga };

// Refuses an empty file, one that is none of the kinds, and one whose header is wrong or too
// large; otherwise kind says which decoder to use.
LoadStatus CheckPictureHeader(Bytes file, const TextureLimits& limits, PictureKind& kind);

// A decoded picture's own size, for the kinds whose header may not say.
LoadStatus CheckPictureSize(std::uint64_t width, std::uint64_t height, const TextureLimits& limits);

}  // namespace quorvale::d3dx8
