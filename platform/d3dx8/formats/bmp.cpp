#include "platform/d3dx8/formats/bmp.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/d3dx8/formats/bmp_bitfields.h"
#include "platform/d3dx8/formats/bmp_header.h"

namespace quorvale::d3dx8 {

namespace {

using namespace bmp;

constexpr std::size_t kColoursUsedField = kFileHeaderSize + 32;

struct BmpLayout {
  BmpHeader header;
  std::vector<std::uint32_t> palette;  // opaque colours, for depths up to 8
  BitfieldMasks masks;                 // for HasBitfieldTexels
  bool keep_alpha = false;             // 32-bit texels whose alpha bytes are not all zero
};

bool Compressed(const BmpHeader& header) {
  return header.compression == kRle8 || header.compression == kRle4;
}

LoadStatus CheckDepth(const BmpHeader& header) {
  const std::uint32_t bits = header.bits_per_pixel;
  const bool known =
      bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (!known) return NotAPicture("a bitmap of " + std::to_string(bits) + " bits a pixel");
  const bool fits = header.compression == kRle8   ? bits == 8
                    : header.compression == kRle4 ? bits == 4
                    : header.compression == kRgb  ? true
                                                  : bits >= 16;
  if (!fits) {
    return NotAPicture("a bitmap of " + std::to_string(bits) + "-bit texels with compression " +
                       std::to_string(header.compression) + ", which they cannot have");
  }
  return Loaded();
}

// The palette follows the headers; only the entries that lie before the pixels count, so that
// pixels are never read as colours.
LoadStatus ReadPalette(Bytes file, const BmpHeader& header, std::vector<std::uint32_t>& palette) {
  const bool core = header.info_size == kCoreHeaderSize;
  const std::uint32_t entry = core ? 3 : 4;
  const std::size_t start = kFileHeaderSize + header.info_size;
  std::uint64_t count = std::uint64_t{1} << header.bits_per_pixel;
  if (!core && header.info_size >= kColoursUsedField - kFileHeaderSize + 4) {
    const std::uint32_t used = Le32(file, kColoursUsedField);
    if (used != 0 && used < count) count = used;
  }
  const std::uint64_t end = std::min<std::uint64_t>(header.pixel_offset, file.size());
  const std::uint64_t present = end > start ? (end - start) / entry : 0;
  count = std::min(count, present);
  if (count == 0) {
    return NotAPicture("a bitmap of " + std::to_string(header.bits_per_pixel) +
                       "-bit indices without a palette");
  }
  palette.clear();
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = start + static_cast<std::size_t>(i) * entry;
    palette.push_back(0xFF000000u | file[at + 2] << 16 | file[at + 1] << 8 | file[at]);
  }
  return Loaded();
}

std::size_t Stride(const BmpHeader& header) {
  return (static_cast<std::size_t>(header.width) * header.bits_per_pixel + 31) / 32 * 4;
}

// A 32-bit bitmap without masks whose alpha bytes are all zero was written by a program that
// leaves them so; its texels are opaque.
bool AnyAlpha(Bytes file, const BmpHeader& header) {
  const auto width = static_cast<std::size_t>(header.width);
  for (std::uint64_t row = 0; row < header.rows(); ++row) {
    const std::size_t start = header.pixel_offset + static_cast<std::size_t>(row) * Stride(header);
    for (std::size_t x = 0; x < width; ++x) {
      if (file[start + 4 * x + 3] != 0) return true;
    }
  }
  return false;
}

LoadStatus ReadLayout(Bytes file, BmpLayout& layout) {
  BmpHeader& header = layout.header;
  LoadStatus status = ParseBmpHeader(file, header);
  if (status.ok()) status = CheckDepth(header);
  if (!status.ok()) return status;
  if (header.bits_per_pixel <= 8) return ReadPalette(file, header, layout.palette);
  if (HasBitfieldTexels(header)) return ReadBitfieldMasks(file, header, layout.masks);
  if (header.bits_per_pixel == 32) layout.keep_alpha = AnyAlpha(file, header);
  return Loaded();
}

LoadStatus OutOfPalette() {
  return NotAPicture("a bitmap with a pixel whose colour is not in its palette");
}

std::uint32_t Index(const std::uint8_t* row, std::uint32_t x, std::uint32_t bits) {
  const std::uint32_t per_byte = 8 / bits;
  const std::uint32_t shift = 8 - bits * (x % per_byte + 1);  // leftmost texel in the high bits
  return (row[x / per_byte] >> shift) & ((1u << bits) - 1);
}

// OS/2 bitmaps' five bits a channel widen rounding down, as they always have here; Windows ones
// go through their masks (HasBitfieldTexels), rounding to nearest.
std::uint32_t Widen5(std::uint32_t texel, std::uint32_t shift) {
  return ((texel >> shift) & 0x1F) * 255 / 31;
}

// One stored row, in the order the file keeps it, as colours.
LoadStatus ReadRow(Bytes file, const BmpLayout& layout, std::uint64_t stored_row,
                   std::uint32_t* texels) {
  const BmpHeader& header = layout.header;
  const std::uint8_t* row =
      &file[header.pixel_offset + static_cast<std::size_t>(stored_row) * Stride(header)];
  const auto width = static_cast<std::uint32_t>(header.width);
  const std::uint32_t bits = header.bits_per_pixel;
  for (std::uint32_t x = 0; x < width; ++x) {
    if (bits <= 8) {
      const std::uint32_t index = Index(row, x, bits);
      if (index >= layout.palette.size()) return OutOfPalette();
      texels[x] = layout.palette[index];
    } else if (HasBitfieldTexels(header)) {
      const std::uint32_t texel =
          bits == 16 ? Le16(Bytes(row + 2 * x, 2), 0) : Le32(Bytes(row + 4 * x, 4), 0);
      const BitfieldMasks& masks = layout.masks;
      const std::uint32_t alpha = masks.alpha == 0 ? 0xFF : ChannelValue(texel, masks.alpha);
      texels[x] = alpha << 24 | ChannelValue(texel, masks.red) << 16 |
                  ChannelValue(texel, masks.green) << 8 | ChannelValue(texel, masks.blue);
    } else if (bits == 16) {
      const std::uint32_t texel = row[2 * x] | row[2 * x + 1] << 8;
      texels[x] = 0xFF000000u | Widen5(texel, 10) << 16 | Widen5(texel, 5) << 8 | Widen5(texel, 0);
    } else {
      const std::uint8_t* at = row + x * (bits / 8);
      const std::uint32_t alpha = bits == 32 && layout.keep_alpha ? at[3] : 0xFFu;
      texels[x] = alpha << 24 | static_cast<std::uint32_t>(at[2]) << 16 |
                  static_cast<std::uint32_t>(at[1]) << 8 | at[0];
    }
  }
  return Loaded();
}

LoadStatus DecodeRows(Bytes file, const BmpLayout& layout, PictureSink& sink) {
  const BmpHeader& header = layout.header;
  const TextureSize own{static_cast<std::uint32_t>(header.width),
                        static_cast<std::uint32_t>(header.rows())};
  LoadStatus status = sink.Begin(own, own);
  if (!status.ok()) return status;
  std::vector<std::uint32_t> texels(own.width);
  for (std::uint32_t y = 0; y < own.height; ++y) {
    status = ReadRow(file, layout, header.top_down() ? y : own.height - 1 - y, texels.data());
    if (!status.ok()) return status;
    sink.Row(texels.data());
  }
  return sink.Finish();
}

// Indices of a run-length encoded bitmap, in the order the file stores its rows. Runs and literal
// stretches are cut at the end of their row; a delta moves right and on by whole rows; the texels
// nothing reaches keep index 0. Only the rows the data reaches are held, so a few bytes that
// declare a large bitmap cost little more than the texture.
class RunLengthIndices {
 public:
  explicit RunLengthIndices(const BmpHeader& header)
      : width_(static_cast<std::uint32_t>(header.width)),
        rows_(static_cast<std::uint32_t>(header.rows())),
        nibbles_(header.compression == kRle4),
        rows_held_(rows_) {}

  LoadStatus Decode(Bytes file, std::size_t at) {
    while (y_ < rows_) {
      if (file.size() - at < 2) return Truncated("its run-length data stops early");
      const std::uint32_t count = file[at], value = file[at + 1];
      at += 2;
      if (count > 0) {
        for (std::uint32_t i = 0; i < count; ++i) Put(nibbles_ ? Nibble(value, i) : value);
      } else if (value == 0) {
        ++y_;
        x_ = 0;
      } else if (value == 1) {
        return Loaded();
      } else if (value == 2) {
        if (file.size() - at < 2) return Truncated("its run-length data stops early");
        x_ += file[at];
        y_ += file[at + 1];
        at += 2;
      } else {
        const std::size_t stored = nibbles_ ? (value + 1) / 2 : value;
        if (file.size() - at < stored) return Truncated("its run-length data stops early");
        for (std::uint32_t i = 0; i < value; ++i) {
          Put(nibbles_ ? Nibble(file[at + i / 2], i) : file[at + i]);
        }
        // Literal stretches are padded to two bytes; a file may end before the padding.
        at = std::min(file.size(), at + (stored + 1) / 2 * 2);
      }
    }
    return Loaded();
  }

  // The largest index written; the texels nothing reaches keep 0.
  std::uint32_t Largest() const { return largest_; }

  // Empty for a row the data never reached.
  const std::vector<std::uint8_t>& Row(std::uint32_t stored_row) const {
    return rows_held_[stored_row];
  }

 private:
  static std::uint32_t Nibble(std::uint32_t pair, std::uint32_t i) {
    return i % 2 == 0 ? pair >> 4 : pair & 0x0F;
  }
  void Put(std::uint32_t index) {
    if (x_ < width_ && y_ < rows_) {
      std::vector<std::uint8_t>& row = rows_held_[y_];
      if (row.empty()) row.assign(width_, 0);
      row[static_cast<std::size_t>(x_)] = static_cast<std::uint8_t>(index);
      largest_ = std::max(largest_, index);
    }
    ++x_;
  }

  std::uint32_t width_;
  std::uint32_t rows_;
  bool nibbles_;
  std::vector<std::vector<std::uint8_t>> rows_held_;
  std::uint64_t x_ = 0;  // deltas may carry it far past the row, never back into it
  std::uint32_t y_ = 0;
  std::uint32_t largest_ = 0;
};

LoadStatus DecodeRunLength(Bytes file, const BmpLayout& layout, PictureSink& sink) {
  const BmpHeader& header = layout.header;
  RunLengthIndices indices(header);
  LoadStatus status = indices.Decode(file, header.pixel_offset);
  if (status.ok() && indices.Largest() >= layout.palette.size()) status = OutOfPalette();
  const TextureSize own{static_cast<std::uint32_t>(header.width),
                        static_cast<std::uint32_t>(header.rows())};
  if (status.ok()) status = sink.Begin(own, own);
  if (!status.ok()) return status;
  std::array<std::uint32_t, 256> colours{};
  std::copy(layout.palette.begin(), layout.palette.end(), colours.begin());
  std::vector<std::uint32_t> texels(own.width);
  for (std::uint32_t y = 0; y < own.height; ++y) {
    const std::vector<std::uint8_t>& row = indices.Row(header.top_down() ? y : own.height - 1 - y);
    if (row.empty()) {
      std::fill(texels.begin(), texels.end(), colours[0]);
    } else {
      for (std::uint32_t x = 0; x < own.width; ++x) texels[x] = colours[row[x]];
    }
    sink.Row(texels.data());
  }
  return sink.Finish();
}

}  // namespace

LoadStatus CheckBmpHeader(Bytes file) {
  BmpLayout layout;
  return ReadLayout(file, layout);
}

LoadStatus DecodeBmp(Bytes file, PictureSink& sink) {
  BmpLayout layout;
  const LoadStatus status = ReadLayout(file, layout);
  if (!status.ok()) return status;
  return Compressed(layout.header) ? DecodeRunLength(file, layout, sink)
                                   : DecodeRows(file, layout, sink);
}

}  // namespace quorvale::d3dx8
