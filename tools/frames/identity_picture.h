// A picture in which every texel has a colour of its own, its index y * size + x: however far the
// map has folded it, a texel's colour still says where its content started.
#pragma once

#include <cstddef>

#include "tools/frames/image.h"

namespace quorvale::frames {

// size * size must stay within the 2^24 colours of 24 bits.
Image IdentityPicture(int size);

// How many texels of a folded identity picture hold the content that started at their place.
std::size_t TexelsAtTheirStart(const Image& state);

}  // namespace quorvale::frames
