// The font the contact sheet labels its tiles with, open for as long as this lives.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "tools/frames/sdl_ptr.h"

namespace quorvale::frames {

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
  bool initialised_ = false;
  FontPtr font_;
  std::string error_;
};

}  // namespace quorvale::frames
