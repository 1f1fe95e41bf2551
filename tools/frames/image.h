// A picture as the device keeps it: 32-bit X8R8G8B8 pixels, rows top to bottom, no padding. The
// top byte plays no part in what is shown. Also the owning pointer for the SDL surfaces made of
// pictures here, and the view of a picture as one.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvale::frames {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t Rgb(std::size_t index) const { return pixels[index] & 0xFFFFFFu; }
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface over the image's own pixels (not a copy), so it must not outlive image. Null, with
// SDL_GetError set, when SDL cannot make one.
inline SurfacePtr WrapImage(const Image& image) {
  // RGB888 is SDL's name for X8R8G8B8: the top byte is ignored, so every pixel is opaque.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(image.pixels.data()), image.width, image.height, 32,
      image.width * 4, SDL_PIXELFORMAT_RGB888));
}

}  // namespace quorvale::frames
