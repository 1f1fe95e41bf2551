// GIF, read by our own code on every system: the first image, laid on the logical screen at its
// position. What it does not cover takes the screen's background colour (black where there is no
// global colour table) with alpha 0; the transparent index of the first graphic control block
// becomes alpha 0 too. Interlaced images, local and global colour tables.
#pragma once

#include <optional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

bool HasGifSignature(Bytes file);

// The logical screen's; empty when the header is too short to say.
std::optional<DeclaredSize> DeclaredGifSize(Bytes file);

// For a file with the signature: the screen and the first image's descriptor, both within the
// decode budget, each block inside the file up to the image's data.
LoadStatus CheckGifHeader(Bytes file);

// For a file that has passed CheckGifHeader. The compressed codes are decoded with tables of a
// fixed size, into as many indices as the image declares and its data holds, and no more.
LoadStatus DecodeGif(Bytes file, PictureSink& sink);

}  // namespace quorvale::d3dx8
