/*
 * Turns a BMP file into the tests' pixel type through SDL, and builds the start of a PNG from
 * literal bytes.
 */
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

std::string PngHeaderOf128By128() {
  using namespace std::string_literals;
  // The s suffix keeps the literal's full length; as a plain C string it would end at the first
  // zero byte.
  return "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x80\0\0\0\x80\x08\x02\0\0\0BAD!"s;
}

std::optional<Pixels> LoadBmp(const std::string& path) {
  const SurfacePtr loaded(SDL_LoadBMP(path.c_str()));
  if (!loaded) return std::nullopt;
  const SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0));
  if (!rgb) return std::nullopt;
  Pixels picture = testing::Filled(rgb->w, rgb->h, 0);
  SDL_ConvertPixels(rgb->w, rgb->h, SDL_PIXELFORMAT_RGB888, rgb->pixels, rgb->pitch,
                    SDL_PIXELFORMAT_RGB888, picture.values.data(), rgb->w * kBytesPerPixel);
  // The format's top byte carries no colour, so it is cleared to let pictures compare equal by
  // colour alone.
  for (std::uint32_t& pixel : picture.values) pixel &= 0xFFFFFF;
  return picture;
}

}  // namespace quorvale::e2e
