// TGA files, read by our own code on every system: TGA has no signature, so its header is judged
// field by field before anything else, and the decoders of some systems have none at all.
#pragma once

#include <optional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

// A header whose fields all hold values a TGA can have is taken for one.
bool LooksLikeTga(Bytes file);

// Empty when the file does not look like a TGA.
std::optional<DeclaredSize> DeclaredTgaSize(Bytes file);

// For a file that LooksLikeTga: a depth its kind can have, and the ID, the colour map and every
// pixel, or every packet of a run-length encoded one, inside the file.
LoadStatus CheckTgaExtent(Bytes file);

// The declared size within the decode budget, then CheckTgaExtent: short data would be read as
// whatever memory held.
LoadStatus CheckTgaHeader(Bytes file);

// For a file that has passed CheckTgaHeader: colour-mapped, true-colour and grey pictures, plain
// or run-length encoded, in any of the four orders of rows and columns.
LoadStatus DecodeTga(Bytes file, Picture& picture);

}  // namespace quorvale::d3dx8
