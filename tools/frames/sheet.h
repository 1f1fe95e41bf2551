// The contact sheet: each state as a 128x128 tile in reading order, ten to a row, each with its
// step number on a band below it, for kSheetSpan steps after the first at most: every 128x128
// picture is back within that many, so later tiles would only repeat earlier ones on a sheet too
// tall for many viewers. Its labels are drawn in DejaVu Sans, found through fontconfig, then at
// Debian's own path.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

inline constexpr int kSheetSpan = 96;

// The last step that the sheet and the animations show of a run of steps first to last.
inline int LastShownStep(int first, int last) {
  return last - first > kSheetSpan ? first + kSheetSpan : last;
}

// The font the sheet labels its tiles with, open for as long as this lives.
class LabelFont {
 public:
  LabelFont();  // error() says why when no font could be opened
  ~LabelFont();
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;

  const std::string& error() const { return error_; }
  // The text in the label colour on a transparent background; null when it cannot be drawn.
  SurfacePtr Render(const std::string& text) const;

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
  // Room for the states of steps first_step to last_step, of tile x tile pixels; error() says
  // why when there is none.
  ContactSheet(int first_step, int last_step, int tile, const LabelFont& font);

  const std::string& error() const { return error_; }
  // Puts the state into the next place, unless it is outside the sheet's steps; empty, or why it
  // could not.
  std::string Add(int step, const Image& state);
  std::string Encode(std::vector<std::uint8_t>& png) const;

 private:
  SDL_Rect TilePlace(int index) const;
  std::string Label(int step, const SDL_Rect& tile);

  const LabelFont& font_;
  int first_step_;
  int last_step_;
  int tile_;
  int columns_ = 1;
  int added_ = 0;
  SurfacePtr sheet_;
  std::string error_;
};

}  // namespace quorvale::frames
