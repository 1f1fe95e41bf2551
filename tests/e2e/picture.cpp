#include "tests/e2e/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace quorvale::e2e {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int kBytesPerPixel = 4;

}  // namespace

std::optional<Picture> LoadBmp(const std::string& path) {
  const SurfacePtr loaded(SDL_LoadBMP(path.c_str()));
  if (!loaded) return std::nullopt;
  const SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
  if (!rgb) return std::nullopt;
  Picture picture(rgb->w, rgb->h, 0);
  SDL_ConvertPixels(rgb->w, rgb->h, SDL_PIXELFORMAT_RGB888, rgb->pixels, rgb->pitch,
                    SDL_PIXELFORMAT_RGB888, picture.texels.data(), rgb->w * kBytesPerPixel);
  for (std::uint32_t& pixel : picture.texels) pixel &= 0xFFFFFF;
  return picture;
}

bool SavePng(const Picture& picture, const std::string& path) {
  std::vector<std::uint32_t> pixels = picture.texels;
  const SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 32,
                                         picture.width * kBytesPerPixel, SDL_PIXELFORMAT_RGB888));
  return surface && IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

}  // namespace quorvale::e2e
