/*
 * Finds a font file, opens it through SDL_ttf and draws label text with it, keeping the reason as
 * text when that fails.
 */
#include "tools/frames/label_font.h"

#include "tools/frames/font_path.h"

namespace quorvale::frames {

namespace {
constexpr int kPointSize = 14;
constexpr SDL_Color kLabelColour = {224, 224, 224, 255};
}  // namespace

LabelFont::LabelFont() {
  const std::string file = FindLabelFont();
  if (file.empty()) {
    error_ = "no DejaVu Sans font for the labels (install fonts-dejavu-core)";
    return;
  }
  initialised_ = TTF_Init() == 0;
  if (initialised_) font_.reset(TTF_OpenFont(file.c_str(), kPointSize));
  if (font_ == nullptr) error_ = file + ": " + TTF_GetError();
}

LabelFont::~LabelFont() {
  // Closed by hand because members are destroyed after this body, which would be after TTF_Quit.
  font_.reset();
  if (initialised_) TTF_Quit();
}

SurfacePtr LabelFont::Render(const std::string& text) const {
  return SurfacePtr(TTF_RenderUTF8_Blended(font_.get(), text.c_str(), kLabelColour));
}

}  // namespace quorvale::frames
