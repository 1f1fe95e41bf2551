// Owning pointers for the SDL objects made here.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace quorvale::frames {

struct SdlDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace quorvale::frames
