// Netpbm pictures, read by our own code on every system: PBM, PGM and PPM, each in its plain
// (ASCII) and raw (binary) form, with any maximum value up to 65535.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

// "P1" to "P6" followed by white space.
bool HasPnmSignature(Bytes file);

// For a file with the signature: the header's fields, the decode budget, and for the raw forms
// whether the file holds every row.
LoadStatus CheckPnmHeader(Bytes file);

// For a file that has passed CheckPnmHeader. PBM's 1 is black.
LoadStatus DecodePnm(Bytes file, Picture& picture);

}  // namespace quorvale::d3dx8
