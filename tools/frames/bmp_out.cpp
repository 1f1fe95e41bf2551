#include "tools/frames/bmp_out.h"

#include "tools/frames/image_surface.h"

namespace quorvale::frames {

std::string SaveBmp(const Image& image, const std::string& path) {
  // The wrapped image has no alpha channel, so SDL writes three bytes a pixel.
  const SurfacePtr surface = WrapImage(image);
  if (surface == nullptr || SDL_SaveBMP(surface.get(), path.c_str()) != 0) return SDL_GetError();
  return {};
}

}  // namespace quorvale::frames
