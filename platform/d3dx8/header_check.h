// What a file is, and whether its header asks for a picture the loader can take, read before any
// decoder sees it: decoders allocate whatever a header asks for, so a tiny file must not ask for
// gigabytes, nor a short one be shown with memory it never filled. Both platforms' decoders start
// here, so a bad file reads the same on each. The formats we decode ourselves keep their header
// knowledge in formats/; the PNG and JPEG checks are here.
#pragma once

#include <optional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

enum class PictureKind { kBmp, kPng, kJpeg, kGif, kWebp, kTga, kPnm, kDds };

// What a user would call it: "a WebP picture".
const char* KindName(PictureKind kind);

// Refuses an empty file, one that is none of the kinds, and one whose header is wrong, beyond the
// decode budget or promises more data than the file holds; otherwise kind says which decoder to
// use. A JPEG's frame is found as its decoder finds it, wherever it lies, and its scans are walked
// for data that stops early.
LoadStatus CheckPictureHeader(Bytes file, PictureKind& kind);

bool HasPngSignature(Bytes file);
bool HasJpegSignature(Bytes file);
bool HasGifSignature(Bytes file);
bool HasWebpSignature(Bytes file);

// Empty when the header is too short or does not say; the decoder then refuses the file itself.
std::optional<DeclaredSize> DeclaredPngSize(Bytes file);
std::optional<DeclaredSize> DeclaredGifSize(Bytes file);
// Only an extended WebP declares a canvas larger than the plain ones' 16383 a side.
std::optional<DeclaredSize> DeclaredWebpSize(Bytes file);

// For a file with the PNG signature: no chunk runs past the end of the file before the end chunk.
LoadStatus CheckPngExtent(Bytes file);

}  // namespace quorvale::d3dx8
