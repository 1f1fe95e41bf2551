// The contact sheet: every state as a 128x128 tile in reading order, ten to a row, each with its
// step number on a band below it.
#pragma once

#include <string>

#include "tools/frames/image.h"
#include "tools/frames/label_font.h"
#include "tools/frames/sdl_ptr.h"

namespace quorvale::frames {

class ContactSheet {
 public:
  // Room for tiles states of tile x tile pixels; error() says why when there is none.
  ContactSheet(int tiles, int tile, const LabelFont& font);

  const std::string& error() const { return error_; }
  // Puts the state into the next place; empty, or why it could not.
  std::string Add(int step, const Image& state);
  std::string Save(const std::string& path) const;

 private:
  SDL_Rect TilePlace(int index) const;
  std::string Label(int step, const SDL_Rect& tile);

  const LabelFont& font_;
  int tile_;
  int columns_;
  int added_ = 0;
  SurfacePtr sheet_;
  std::string error_;
};

}  // namespace quorvale::frames
