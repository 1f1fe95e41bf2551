// The program's three vertex tables for a map of another size, from the program's own
// construction, and how far the display may magnify through the device while every sample keeps
// an eighth of a texel from its texel's borders, as the window's does.
#pragma once

#include <array>

#include "map/geometry.h"

namespace quorvale::frames {

struct SizedTables {
  std::array<ScreenVertex, 4> seed;     // onto a size x size target: a fan of 2
  std::array<ScreenVertex, 12> map;     // one step, size x size to size x size: a list of 4
  std::array<ScreenVertex, 4> display;  // onto a (size * magnification)-pixel square: a fan of 2
};

SizedTables TablesFor(int size, int magnification);

// One affine quad cannot keep a sample of a texel magnified more than four times an eighth of
// a texel from its borders (a block of m pixels has samples 1/(2m) from them), and where a float
// cannot hold 1/(8 size) exactly, four times keeps a hair less. So this is the largest of 1 to
// min(scale, 4) whose display keeps the eighth, checked on the display's floats as they are; the
// rest of the magnification is done by whole pixels outside the device.
int DeviceMagnification(int size, int scale);

// Whether every pixel of the display onto a (size * magnification)-pixel square samples the texel
// it shows with at least eighths / 8 of a texel to either border, the samples worked out exactly
// from the table's floats.
bool DisplayKeepsMargin(int size, int magnification, int eighths);

}  // namespace quorvale::frames
