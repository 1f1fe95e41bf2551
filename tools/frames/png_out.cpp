#include "tools/frames/png_out.h"

#include <SDL_image.h>

#include "tools/frames/image_surface.h"

namespace quorvale::frames {

std::string SavePng(SDL_Surface* surface, const std::string& path) {
  // Three bytes a pixel and no alpha channel, whatever the surface held.
  const SurfacePtr rgb(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0)
                               : nullptr);
  if (rgb == nullptr || IMG_SavePNG(rgb.get(), path.c_str()) != 0) return SDL_GetError();
  return {};
}

std::string SavePng(const Image& image, const std::string& path) {
  const SurfacePtr wrapped = WrapImage(image);
  if (wrapped == nullptr) return SDL_GetError();
  return SavePng(wrapped.get(), path);
}

}  // namespace quorvale::frames
