#include "tools/frames/image_surface.h"

namespace quorvale::frames {

SurfacePtr WrapImage(const Image& image) {
  // RGB888 is SDL's name for X8R8G8B8: the top byte is ignored, so every pixel is opaque.
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(image.pixels.data()), image.width, image.height, 32,
      image.width * 4, SDL_PIXELFORMAT_RGB888));
}

}  // namespace quorvale::frames
