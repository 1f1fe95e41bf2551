/*
 * Puts frames on the page's canvas and keeps a copy of the last one, which serves both to skip
 * repeats and to answer Redraw and Shown without the program drawing again.
 */
#include "platform/win32/web/canvas_window.h"

#include "platform/win32/web/page.h"

namespace quorvale::win32 {

bool CanvasPresentTarget::Show(const platform::FrameView& frame) {
  // The wait comes before the match test so that a skipped frame is paced too; otherwise a program
  // repeating one picture would spin.
  page::WaitForAnimationFrame();
  if (shown_.Matches(frame)) return true;
  page::PutFrame(frame.pixels, frame.width, frame.height, frame.pitch_in_pixels);
  shown_.Keep(frame);
  return true;
}

void CanvasPresentTarget::Redraw(bool black_first) {
  if (!shown_.Empty()) {
    const platform::FrameView kept = shown_.View();
    page::PutFrame(kept.pixels, kept.width, kept.height, kept.pitch_in_pixels);
  } else if (black_first) {
    page::FillBlack();
  }
}

std::optional<seams::WindowFrame> CanvasPresentTarget::Shown() const {
  if (shown_.Empty()) return std::nullopt;
  const platform::FrameView kept = shown_.View();
  return seams::WindowFrame{kept.width, kept.height, shown_.Pixels()};
}

CanvasWindow::~CanvasWindow() { page::ShowCanvas(false); }

void CanvasWindow::Show() {
  visible_ = true;
  page::ShowCanvas(true);
}

void CanvasWindow::Hide() {
  visible_ = false;
  page::ShowCanvas(false);
}

}  // namespace quorvale::win32
