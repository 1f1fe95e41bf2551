#include "platform/common/presentation.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/seams/presentation_seam.h"

namespace quorvale::platform {
namespace {

// Built on first use, so PreparePresentationRegistry can fix when that happens simply by calling
// it.
std::map<HWND, PresentationTarget*>& Targets() {
  static std::map<HWND, PresentationTarget*> targets;
  return targets;
}

// The last frame presented to a window without a target. A lent frame is kept as it was lent, and
// is copied out only when a test or a tool reads it; a frame that is not lent is copied at once.
struct HeadlessFrame {
  FrameView view{};  // its owner holds a lent frame's pixels
  mutable seams::WindowFrame read;
  mutable bool read_current = false;
};

std::map<HWND, HeadlessFrame>& HeadlessFrames() {
  static std::map<HWND, HeadlessFrame> frames;
  return frames;
}

void CopyPacked(const FrameView& frame, seams::WindowFrame& out) {
  out.width = frame.width;
  out.height = frame.height;
  out.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  if (frame.pitch_in_pixels == frame.width) {  // packed: one copy, at the memory's speed
    std::copy_n(frame.pixels, out.pixels.size(), out.pixels.begin());
    return;
  }
  for (int y = 0; y < frame.height; ++y) {
    const std::uint32_t* row =
        frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch_in_pixels;
    std::copy_n(row, frame.width,
                out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
  }
}

void KeepHeadless(HWND window, const FrameView& frame) {
  HeadlessFrame& kept = HeadlessFrames()[window];
  if (frame.owner != nullptr) {
    kept.view = frame;
    kept.read_current = false;
    return;
  }
  CopyPacked(frame, kept.read);
  kept.view =
      FrameView{kept.read.pixels.data(), frame.width, frame.height, frame.width, frame.version};
  kept.read_current = true;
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

const WindowFrame* LastHeadlessFrame(HWND window) {
  const auto found = platform::HeadlessFrames().find(window);
  if (found == platform::HeadlessFrames().end()) return nullptr;
  const platform::HeadlessFrame& kept = found->second;
  if (!kept.read_current) platform::CopyPacked(kept.view, kept.read);
  kept.read_current = true;
  return &kept.read;
}

void ForgetHeadlessFrames() { platform::HeadlessFrames().clear(); }

}  // namespace quorvale::seams
