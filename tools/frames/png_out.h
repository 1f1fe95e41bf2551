// Lossless PNG files: opaque 24-bit RGB, written by SDL2_image.
#pragma once

#include <SDL.h>

#include <string>

#include "tools/frames/image.h"

namespace quorvale::frames {

// Each gives empty on success, otherwise SDL's reason.
std::string SavePng(SDL_Surface* surface, const std::string& path);
std::string SavePng(const Image& image, const std::string& path);

}  // namespace quorvale::frames
