// Windows and OS/2 bitmaps, read by our own code on every system: 1, 2, 4 and 8 bits through a
// palette, plain or RLE8 and RLE4 compressed; 16 and 32 bits laid out by masks (bmp_bitfields.h);
// 24 bits; 32 bits with their alpha; top-down files. The header is parsed by bmp_header.h.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

// For a file that LooksLikeBmp: the header (ParseBmpHeader), a depth that its compression can
// have, and for indices a palette inside the file.
LoadStatus CheckBmpHeader(Bytes file);

// For a file that has passed CheckBmpHeader. Uncompressed rows go into the texture one at a time;
// compressed ones, which may skip about and come bottom row first, are gathered as indices first.
LoadStatus DecodeBmp(Bytes file, PictureSink& sink);

}  // namespace quorvale::d3dx8
