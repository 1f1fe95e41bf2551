// The size of the map's square, and what follows from it: its period, the magnifications that
// fit the animations' side, and how far the sheet and the animations go. The one place the
// tool and its tests read them from.
#pragma once

#include <algorithm>
#include <cstdint>

namespace quorvale::frames {

inline constexpr int kWindowMapSize = 128;  // the program's own render targets
inline constexpr int kMinMapSize = 2;       // 1 x 1 never changes
inline constexpr int kMaxMapSize = 2048;    // a 2048 x 2048 state is 16 MB; the device takes 4096
inline constexpr int kAnimationSide = 512;  // the window's side, which the frames match by default

// The number of steps after which every picture of size x size is back: the order of
// [[2, 1], [1, 1]] modulo size, found by multiplying until the identity comes back. It is at most
// 3 * size, so the loop is short.
constexpr int MapPeriod(int size) {
  const std::int64_t n = size;
  std::int64_t a = 2 % n, b = 1 % n, c = 1 % n, d = 1 % n;  // the map to the power of steps
  int steps = 1;
  while (!(a == 1 % n && b == 0 && c == 0 && d == 1 % n)) {
    const std::int64_t next[4] = {(2 * a + b) % n, (a + b) % n, (2 * c + d) % n, (c + d) % n};
    a = next[0];
    b = next[1];
    c = next[2];
    d = next[3];
    ++steps;
  }
  return steps;
}
static_assert(MapPeriod(kWindowMapSize) == 96,
              "the window's period, as the program's users know it");

// The largest whole magnification whose frames stay within the animations' side, 1 at least.
constexpr int MaxScale(int size) { return std::max(1, kAnimationSide / size); }

// The window's map: after how many steps its picture is back, and how much larger the window
// shows it.
inline constexpr int kWindowPeriod = MapPeriod(kWindowMapSize);
inline constexpr int kWindowScale = MaxScale(kWindowMapSize);

// How many steps after the first the animations go at most: one period of the map, after which
// every picture repeats itself.
constexpr int ShownSpan(int size) { return MapPeriod(size); }

// The sheet goes as far, up to twenty rows of ten, with tiles of 256 pixels at most: a sheet
// larger than that is more than many viewers open, and a glance is what it is for.
inline constexpr int kMaxSheetSpan = 192;
inline constexpr int kMaxSheetTile = 256;
constexpr int SheetSpan(int size) { return std::min(ShownSpan(size), kMaxSheetSpan); }
constexpr int SheetTile(int size) { return std::min(size, kMaxSheetTile); }

// The last step shown of a run of steps first to last, span steps after the first at most.
constexpr int LastShownStep(int span, int first, int last) {
  return last - first > span ? first + span : last;
}

}  // namespace quorvale::frames
