// DirectDraw surfaces, read by our own code on every system: uncompressed 16-, 24- and 32-bit
// surfaces laid out by masks, and the block-compressed DXT1 to DXT5. Only the first surface is
// read; its mip levels, and a cube map's other faces, are ignored, as the loader builds its own.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

bool HasDdsSignature(Bytes file);

// For a file with the signature: a header of a kind we read, the decode budget, and whether the
// file holds the whole first surface.
LoadStatus CheckDdsHeader(Bytes file);

// For a file that has passed CheckDdsHeader. DXT2 and DXT4 are read as stored, their colours left
// premultiplied by alpha.
LoadStatus DecodeDds(Bytes file, Picture& picture);

}  // namespace quorvale::d3dx8
