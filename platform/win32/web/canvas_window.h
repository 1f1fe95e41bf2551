// The web backend's window: the page's canvas. A present waits for the browser's next animation
// frame, so the display paces the program as a swap chain with vertical sync would, and a hidden
// tab, which gets no animation frames, holds the program still at no cost. A frame the canvas
// already shows is not put on it again.
#pragma once

#include "platform/win32/backend.h"
#include "platform/win32/shown_frame.h"

namespace quorvale::win32 {

class CanvasPresentTarget final : public platform::PresentationTarget {
 public:
  bool Show(const platform::FrameView& frame) override;
  // Puts the last frame on the canvas again; before any frame, black if black_first.
  void Redraw(bool black_first);
  std::optional<seams::WindowFrame> Shown() const;

 private:
  ShownFrame shown_;  // what the canvas shows now
};

class CanvasWindow final : public NativeWindow {
 public:
  CanvasWindow(int width, int height) : width_(width), height_(height) {}
  // The window is gone: the canvas no longer shows it.
  ~CanvasWindow() override;
  CanvasWindow(const CanvasWindow&) = delete;
  CanvasWindow& operator=(const CanvasWindow&) = delete;

  platform::PresentationTarget& PresentTarget() override { return target_; }
  bool IsVisible() const override { return visible_; }
  void Show() override;
  void Hide() override;
  ClientSize Size() const override { return {width_, height_}; }
  void Repaint(bool black_first) override { target_.Redraw(black_first); }
  bool CanShowPictures() const override { return true; }
  std::optional<seams::WindowFrame> ReadFrame() const override { return target_.Shown(); }

 private:
  int width_;
  int height_;
  bool visible_ = false;
  CanvasPresentTarget target_;
};

}  // namespace quorvale::win32
