// An SDL surface owned by RAII.
#pragma once

#include <SDL.h>

#include <memory>

namespace quorvale::d3dx8 {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace quorvale::d3dx8
