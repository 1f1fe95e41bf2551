// The contact sheet: each state as a 128x128 tile in reading order, ten to a row, each with its
// step number on a band below it, up to step kSheetLastStep: every 128x128 picture is back by
// then, so later tiles would only repeat earlier ones on a sheet too tall for many viewers. Its
// labels are drawn in DejaVu Sans, found through fontconfig, then at Debian's own path.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

inline constexpr int kSheetLastStep = 96;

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
