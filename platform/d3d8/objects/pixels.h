// What a surface stores: its formats, its memory of 32-bit pixels, and rectangles of whole pixels
// as draws are clipped and clears are filled.
#pragma once

#include <d3d8.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace quorvale::d3d8 {

// Every format the device stores is kept as 32 bits a pixel.
inline bool IsColourFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

inline bool HasStencil(D3DFORMAT format) { return format == D3DFMT_D24S8; }

// The size a surface of this format reports, as the platform stores it.
inline UINT BytesPerPixel(D3DFORMAT format) { return format == D3DFMT_D16 ? 2 : 4; }

// What a colour write leaves in a pixel of this format: an X8 byte always reads as opaque.
inline DWORD StoredColour(D3DFORMAT format, DWORD argb) {
  return format == D3DFMT_X8R8G8B8 ? (argb | 0xFF000000u) : argb;
}

// The memory of one surface: rows top to bottom, no padding.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
  }
  std::uint32_t& At(int x, int y) { return Row(y)[x]; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// A zeroed buffer, or nothing when memory runs out.
inline std::optional<PixelBuffer> AllocatePixels(int width, int height) {
  try {
    PixelBuffer buffer{width, height, {}};
    buffer.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    return buffer;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Pixels [left, right) x [top, bottom).
struct PixelRect {
  int left, top, right, bottom;

  bool operator==(const PixelRect&) const = default;
};

inline PixelRect ViewportRect(const D3DVIEWPORT8& viewport) {
  const auto left = static_cast<int>(viewport.X);
  const auto top = static_cast<int>(viewport.Y);
  return {left, top, left + static_cast<int>(viewport.Width),
          top + static_cast<int>(viewport.Height)};
}

}  // namespace quorvale::d3d8
