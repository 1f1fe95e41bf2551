// The frames as files: each step's window as lossless PNG data, opaque 24-bit RGB, encoded by
// SDL2_image into memory, so that the file itself is written, and every write of it checked, by
// the run's folder. The contact sheet is encoded the same way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

// Each gives empty on success, otherwise SDL's reason.
std::string EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& png);
std::string EncodePng(const Image& image, std::vector<std::uint8_t>& png);
// The same as a 24-bit BMP, for the program's own loader.
std::string EncodeBmp(const Image& image, std::vector<std::uint8_t>& bmp);

}  // namespace quorvale::frames
