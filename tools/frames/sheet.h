// The contact sheet: each state as a tile in reading order, ten to a row, each with its step
// number on a band below it, for one period of the map after the first at most (SheetSpan):
// later tiles would only repeat earlier ones on a sheet too tall for many viewers. A tile is the
// state itself, point-sampled down to SheetTile when the state is larger. Its labels are drawn
// in DejaVu Sans, found through fontconfig, then at Debian's own path.
#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

// The font the sheet labels its tiles with, open for as long as this lives.
class LabelFont {
 public:
  // error() says why when no font could be opened.
  explicit LabelFont(int point_size = 14);
  ~LabelFont();
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;

  const std::string& error() const { return error_; }
  // The text in the label colour on a transparent background; null when it cannot be drawn.
  SurfacePtr Render(const std::string& text) const;
  // The width of the text in pixels, 0 when it cannot be measured; and of a line.
  int Width(const std::string& text) const;
  int LineHeight() const;
  // Another size for what is drawn from now on; false when the font cannot take it.
  bool Resize(int point_size);

 private:
  struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };

  bool initialised_ = false;
  std::unique_ptr<TTF_Font, FontDeleter> font_;
  std::string error_;
};

class ContactSheet {
 public:
  // For the states of steps first_step to last_step, as tiles of tile x tile pixels.
  ContactSheet(int first_step, int last_step, int tile, const LabelFont& font);

  // Keeps the state's tile, unless it is outside the sheet's steps.
  void Add(int step, const Image& state);
  // Ends the sheet at last_step, when that comes sooner.
  void EndAt(int last_step) { last_step_ = std::min(last_step_, last_step); }
  // Lays the tiles out and encodes the sheet; empty, or why it could not.
  std::string Encode(std::vector<std::uint8_t>& png) const;

 private:
  SDL_Rect TilePlace(int index, int columns) const;
  std::string Label(SDL_Surface* sheet, int step, const SDL_Rect& tile) const;

  const LabelFont& font_;
  int first_step_;
  int last_step_;
  int tile_;
  std::vector<Image> tiles_;  // from first_step_ on
};

}  // namespace quorvale::frames
