/*
 * Works out from a window's style bits how far its frame reaches beyond the client area on each
 * side, and grows a client rectangle in place by those amounts.
 */
#include "platform/win32/frame_metrics.h"

namespace quorvale::win32 {
namespace {

constexpr LONG kCaptionHeight = 23;
constexpr LONG kMenuBarHeight = 20;
constexpr LONG kBorderWidth = 3;        // the fixed frame that comes with a caption
constexpr LONG kSizingBorderWidth = 4;  // the sizing frame, a little wider to grab

LONG BorderFor(DWORD style) {
  if ((style & WS_THICKFRAME) != 0) return kSizingBorderWidth;
  if ((style & WS_CAPTION) != 0) return kBorderWidth;
  return 0;
}

}  // namespace

FrameInsets FrameFor(DWORD style, bool has_menu) {
  const LONG border = BorderFor(style);
  FrameInsets insets{border, border, border, border};
  // WS_CAPTION is two bits and the caption needs both; one alone still gets a border from
  // BorderFor.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.top += kCaptionHeight;
  if (has_menu) insets.top += kMenuBarHeight;
  return insets;
}

bool IsResizable(DWORD style) { return (style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) != 0; }

}  // namespace quorvale::win32

// With a caption, a menu and no sizing frame, {0, 0, 640, 480} becomes {-3, -46, 643, 483}; the
// top is 3 + 23 + 20.
BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  if (lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const quorvale::win32::FrameInsets insets = quorvale::win32::FrameFor(dwStyle, bMenu != FALSE);
  lpRect->left -= insets.left;
  lpRect->top -= insets.top;
  lpRect->right += insets.right;
  lpRect->bottom += insets.bottom;
  return TRUE;
}
