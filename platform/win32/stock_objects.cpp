#include "platform/win32/stock_objects.h"

#include <cstdint>

namespace quorvale::win32 {
namespace {

// Distinct addresses that nothing dereferences: SDL's default cursor already is the arrow, and
// the only brush a window paints with is black.
char arrow_cursor_token;
char black_brush_token;

constexpr std::uintptr_t kArrowCursorId = 32512;

}  // namespace

bool IsBlackBrush(HBRUSH brush) { return brush == reinterpret_cast<HBRUSH>(&black_brush_token); }

}  // namespace quorvale::win32

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  const bool system_arrow =
      hInstance == nullptr &&
      reinterpret_cast<std::uintptr_t>(lpCursorName) == quorvale::win32::kArrowCursorId;
  if (!system_arrow) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(&quorvale::win32::arrow_cursor_token);
}

HGDIOBJ WINAPI GetStockObject(int i) {
  return i == BLACK_BRUSH ? static_cast<HGDIOBJ>(&quorvale::win32::black_brush_token) : nullptr;
}
