#include "platform/d3dx8/scale.h"

#include <SDL.h>

#include "platform/d3dx8/sdl_surface.h"

namespace quorvale::d3dx8 {

namespace {

// A surface over the picture's own texels, without a copy.
SurfacePtr Wrap(const Picture& picture) {
  // SDL reads but never writes the source of a stretch; its interface takes no const pointer.
  void* texels = const_cast<std::uint32_t*>(picture.texels.data());
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
      texels, static_cast<int>(picture.width), static_cast<int>(picture.height), 32,
      static_cast<int>(picture.width * 4), SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace

LoadStatus ScaleLinear(Picture& picture, TextureSize size) {
  if (picture.width == size.width && picture.height == size.height) return Loaded();
  Picture scaled = BlankPicture(size.width, size.height);
  SDL_ClearError();
  const SurfacePtr from = Wrap(picture);
  const SurfacePtr to = Wrap(scaled);
  if (from == nullptr || to == nullptr) return OutOfMemory();
  if (SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0) {
    return OtherFailure(std::string("cannot scale the picture (") + SDL_GetError() + ")");
  }
  picture = std::move(scaled);
  return Loaded();
}

}  // namespace quorvale::d3dx8
