#include "platform/win32/web/canvas_window.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/web/page.h"

namespace quorvale::win32 {
namespace {

const std::uint32_t* RowOf(const platform::FrameView& frame, int y) {
  return frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
}

}  // namespace

bool CanvasPresentTarget::Show(const platform::FrameView& frame) {
  page::WaitForAnimationFrame();
  if (IsShown(frame)) {
    shown_version_ = frame.version;  // the same pixels, perhaps by another version
    return true;
  }
  page::PutFrame(frame.pixels, frame.width, frame.height, frame.pitch_in_pixels);
  Keep(frame);
  return true;
}

bool CanvasPresentTarget::IsShown(const platform::FrameView& frame) const {
  if (shown_.empty() || frame.width != shown_width_ || frame.height != shown_height_) return false;
  if (frame.version != 0 && frame.version == shown_version_) return true;
  const std::size_t row_bytes = static_cast<std::size_t>(frame.width) * sizeof(std::uint32_t);
  for (int y = 0; y < frame.height; ++y) {
    const std::uint32_t* kept = shown_.data() + static_cast<std::ptrdiff_t>(y) * shown_width_;
    if (std::memcmp(RowOf(frame, y), kept, row_bytes) != 0) return false;
  }
  return true;
}

void CanvasPresentTarget::Keep(const platform::FrameView& frame) {
  shown_version_ = frame.version;
  shown_width_ = frame.width;
  shown_height_ = frame.height;
  shown_.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    std::copy_n(RowOf(frame, y), frame.width,
                shown_.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
  }
}

void CanvasPresentTarget::Redraw(bool black_first) {
  if (!shown_.empty()) {
    page::PutFrame(shown_.data(), shown_width_, shown_height_, shown_width_);
  } else if (black_first) {
    page::FillBlack();
  }
}

std::optional<seams::WindowFrame> CanvasPresentTarget::Shown() const {
  if (shown_.empty()) return std::nullopt;
  return seams::WindowFrame{shown_width_, shown_height_, shown_};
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
