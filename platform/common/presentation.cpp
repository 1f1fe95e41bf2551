/*
 * Routes a presented frame by window handle: to the target attached to that window or, if it has
 * none, into a copy kept for that window. Targets are held as plain pointers and not owned, so
 * each must outlive its entry. A new headless frame overwrites the last one for its window.
 */
#include "platform/common/presentation.h"

#include <algorithm>
#include <map>

#include "platform/seams/presentation_seam.h"

namespace quorvale::platform {
namespace {

// Built on first use, so PreparePresentationRegistry can fix when that happens simply by calling
// it.
std::map<HWND, PresentationTarget*>& Targets() {
  static std::map<HWND, PresentationTarget*> targets;
  return targets;
}

std::map<HWND, seams::WindowFrame>& HeadlessFrames() {
  static std::map<HWND, seams::WindowFrame> frames;
  return frames;
}

void KeepHeadless(HWND window, const FrameView& frame) {
  seams::WindowFrame& kept = HeadlessFrames()[window];
  kept.width = frame.width;
  kept.height = frame.height;
  kept.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  if (frame.pitch_in_pixels == frame.width) {  // packed: one copy, at the memory's speed
    std::copy_n(frame.pixels, kept.pixels.size(), kept.pixels.begin());
    return;
  }
  // Padding is dropped: with width 3 and pitch 4, row 1 is read from index 4 and written at 3.
  for (int y = 0; y < frame.height; ++y) {
    const std::uint32_t* row =
        frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
    std::copy_n(row, frame.width,
                kept.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
  }
}

}  // namespace

void PreparePresentationRegistry() {
  Targets();
  HeadlessFrames();
}

void AttachPresentationTarget(HWND window, PresentationTarget* target) {
  Targets()[window] = target;
}

void DetachPresentationTarget(HWND window) { Targets().erase(window); }

bool PresentFrame(HWND window, const FrameView& frame) {
  const auto found = Targets().find(window);
  if (found != Targets().end()) return found->second->Show(frame);
  KeepHeadless(window, frame);
  return true;
}

}  // namespace quorvale::platform

namespace quorvale::seams {

// Map nodes do not move, so the pointer stays good until ForgetHeadlessFrames, though the window's
// next headless frame changes what it shows.
const WindowFrame* LastHeadlessFrame(HWND window) {
  const auto found = platform::HeadlessFrames().find(window);
  return found == platform::HeadlessFrames().end() ? nullptr : &found->second;
}

void ForgetHeadlessFrames() { platform::HeadlessFrames().clear(); }

}  // namespace quorvale::seams
