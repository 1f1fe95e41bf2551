// Readers of quorvale-frames' two animations, each through its own library's decoder: every
// frame as the whole canvas, and when each gives way to the next.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/pixels.h"

namespace quorvale::testing {

struct Animation {
  bool decoded = false;
  bool animated = false;         // a still picture has no frames of its own, nor any timing
  std::uint32_t loop_count = 1;  // 0 for ever
  std::vector<Pixels> frames;    // opaque A8R8G8B8
  std::vector<int> ends_ms;      // when each frame gives way to the next, from the start
};

// With libwebp's animation decoder.
Animation DecodeWebp(const std::filesystem::path& file);

struct GifFile {
  Animation animation;
  std::vector<std::uint32_t> palette;  // the global one, opaque A8R8G8B8
  int local_palettes = 0;              // frames that bring a palette of their own
};

// With giflib, each frame drawn over the one before as a viewer does.
GifFile DecodeGif(const std::filesystem::path& file);

// The ends of frames that last frame_ms each, but for the first and the last, held for held_ms.
std::vector<int> ExpectedEnds(int frames, int frame_ms = 250, int held_ms = 1000);

}  // namespace quorvale::testing
