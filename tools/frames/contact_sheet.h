// The contact sheet: each state as a 128x128 tile in reading order, ten to a row, each with its
// step number on a band below it, up to step kSheetLastStep: every 128x128 picture is back by
// then, so later tiles would only repeat earlier ones on a sheet too tall for many viewers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/frames/image.h"
#include "tools/frames/label_font.h"
#include "tools/frames/sdl_ptr.h"

namespace quorvale::frames {

inline constexpr int kSheetLastStep = 96;

class ContactSheet {
 public:
  // Room for the states of steps 0 to last_step, or to kSheetLastStep, of tile x tile pixels;
  // error() says why when there is none.
  ContactSheet(int last_step, int tile, const LabelFont& font);

  const std::string& error() const { return error_; }
  // Puts the state into the next place, unless it is past the sheet's last step; empty, or why
  // it could not.
  std::string Add(int step, const Image& state);
  std::string Encode(std::vector<std::uint8_t>& png) const;

 private:
  SDL_Rect TilePlace(int index) const;
  std::string Label(int step, const SDL_Rect& tile);

  const LabelFont& font_;
  int tile_;
  int columns_ = 1;
  int added_ = 0;
  SurfacePtr sheet_;
  std::string error_;
};

}  // namespace quorvale::frames
