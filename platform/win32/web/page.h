// The page's side of the web backend: the few things the window layer asks of the page's script
// (index.html), each one call.
#pragma once

#include <cstdint>

namespace quorvale::win32::page {

// Resolves at the browser's next animation frame; never while the tab is hidden.
void WaitForAnimationFrame();
// Sizes the canvas to the client area and titles the page with the caption (UTF-8).
void SetUpCanvas(const char* caption, int width, int height);
void ShowCanvas(bool shown);
// X8R8G8B8 rows, pitch pixels apart, onto the canvas at its top left.
void PutFrame(const std::uint32_t* pixels, int width, int height, int pitch);
void FillBlack();
// Whether the page's close control was used since the last call.
bool TakeCloseRequest();
void ShowMessageBox(const char* caption, const char* text, unsigned type);
double Now();

}  // namespace quorvale::win32::page
