// Whether a TGA or PNG file holds all the data its header implies, checked before decoding: the
// TGA decoder fills what a short file lacks with whatever memory held, and the PNG decoder can
// only say that reading failed.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// For a file that LooksLikeTga: the ID, the colour map and every pixel, or every packet of a
// run-length encoded one, lie inside the file.
LoadStatus CheckTgaExtent(Bytes file);

// For a file with the PNG signature: no chunk runs past the end of the file before the end chunk.
LoadStatus CheckPngExtent(Bytes file);

}  // namespace quorvale::d3dx8
