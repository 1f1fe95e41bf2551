#include "platform/d3dx8/formats/tga.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorvale::d3dx8 {

namespace {

// The header's fields, by their offsets.
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kIdLength = 0;
constexpr std::size_t kColourMapType = 1;
constexpr std::size_t kImageType = 2;
constexpr std::size_t kMapFirst = 3;
constexpr std::size_t kMapLength = 5;
constexpr std::size_t kMapEntryBits = 7;
constexpr std::size_t kWidth = 12;
constexpr std::size_t kHeight = 14;
constexpr std::size_t kDepth = 16;
constexpr std::size_t kDescriptor = 17;

constexpr std::uint32_t kRightToLeft = 0x10;
constexpr std::uint32_t kTopToBottom = 0x20;

bool Mapped(std::uint32_t image_type) { return image_type == 1 || image_type == 9; }
bool Grey(std::uint32_t image_type) { return image_type == 3 || image_type == 11; }
bool RunLengthEncoded(std::uint32_t image_type) { return image_type >= 9; }

bool ValidType(std::uint32_t colour_map, std::uint32_t image_type) {
  const bool unmapped = image_type == 2 || image_type == 3 || image_type == 10 || image_type == 11;
  return colour_map == 1 ? Mapped(image_type)
                         : (colour_map == 0 && (Mapped(image_type) || unmapped));
}

bool ValidDepth(std::uint32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Without a colour map its five bytes of description are zero; with one, its entries have a size
// a colour can have. Text that happens to pass the type and depth tests rarely passes this.
bool ValidColourMap(Bytes file) {
  if (file[kColourMapType] == 0) {
    return std::all_of(file.begin() + kMapFirst, file.begin() + kWidth - 4,
                       [](auto b) { return b == 0; });
  }
  const std::uint32_t entry_bits = file[kMapEntryBits];
  return entry_bits == 15 || entry_bits == 16 || entry_bits == 24 || entry_bits == 32;
}

// The two top bits of the descriptor once chose an interleaving that no reader implements.
bool ValidDescriptor(std::uint32_t descriptor) { return (descriptor & 0xC0) == 0; }

std::uint64_t BytesPerEntry(std::uint32_t bits) { return (bits + 7) / 8; }

std::uint64_t MapBytes(Bytes file) {
  return file[kColourMapType] == 0 ? 0
                                   : Le16(file, kMapLength) * BytesPerEntry(file[kMapEntryBits]);
}

std::uint64_t DataStart(Bytes file) { return kHeaderSize + file[kIdLength] + MapBytes(file); }

LoadStatus ShortBy(std::uint64_t needed, std::uint64_t size) {
  return Truncated("truncated file: " + std::to_string(size) + " of " + std::to_string(needed) +
                   " bytes");
}

// Packets of one header byte each: a run (top bit set) of one pixel repeated, or a raw stretch of
// up to 128 pixels. Packets may run on from one row into the next.
LoadStatus CheckPackets(Bytes file, std::size_t at, std::uint64_t pixels,
                        std::uint64_t pixel_bytes) {
  std::uint64_t covered = 0;
  while (covered < pixels) {
    if (at >= file.size()) {
      return Truncated("its run-length data stops after " + std::to_string(covered) + " of " +
                       std::to_string(pixels) + " pixels");
    }
    const std::uint8_t packet = file[at];
    const std::uint64_t count = (packet & 0x7Fu) + 1u;
    const std::uint64_t stored = (packet & 0x80u) != 0 ? pixel_bytes : count * pixel_bytes;
    if (file.size() - at - 1 < stored) {
      return Truncated("its run-length data stops inside a packet, after " +
                       std::to_string(covered) + " of " + std::to_string(pixels) + " pixels");
    }
    at += 1 + stored;
    covered += count;
  }
  return Loaded();
}

// Five bits a channel widened to eight, so that 31 becomes 255.
std::uint32_t Widen5(std::uint32_t value) { return (value << 3) | (value >> 2); }

// A stored value of bits bits, little-endian, as a colour. 16-bit values keep their top bit as
// alpha only when the descriptor says the file has an alpha bit.
std::uint32_t Colour(const std::uint8_t* at, std::uint32_t bits, bool grey, bool alpha_bit) {
  if (grey) return (bits == 16 ? at[1] : 0xFFu) << 24 | at[0] * 0x010101u;
  if (bits == 15 || bits == 16) {
    const std::uint32_t value = at[0] | at[1] << 8;
    const std::uint32_t alpha = bits == 16 && alpha_bit && (value & 0x8000) == 0 ? 0 : 0xFF;
    return alpha << 24 | Widen5((value >> 10) & 0x1F) << 16 | Widen5((value >> 5) & 0x1F) << 8 |
           Widen5(value & 0x1F);
  }
  const std::uint32_t alpha = bits == 32 ? at[3] : 0xFFu;
  return alpha << 24 | static_cast<std::uint32_t>(at[2]) << 16 |
         static_cast<std::uint32_t>(at[1]) << 8 | at[0];
}

std::vector<std::uint32_t> ReadColourMap(Bytes file) {
  std::vector<std::uint32_t> map;
  if (file[kColourMapType] == 0) return map;
  const std::uint32_t bits = file[kMapEntryBits];
  const auto entry = static_cast<std::size_t>(BytesPerEntry(bits));
  const std::size_t start = kHeaderSize + file[kIdLength];
  for (std::uint32_t i = 0; i < Le16(file, kMapLength); ++i) {
    map.push_back(Colour(&file[start + i * entry], bits, false, (file[kDescriptor] & 0x0F) != 0));
  }
  return map;
}

// Pixels in the order stored, each its colour: indices through the map (an index outside it is
// black), other depths as they are.
class PixelReader {
 public:
  explicit PixelReader(Bytes file)
      : file_(file),
        type_(file[kImageType]),
        bits_(file[kDepth]),
        bytes_(static_cast<std::size_t>(BytesPerEntry(file[kDepth]))),
        alpha_bit_((file[kDescriptor] & 0x0F) != 0),
        map_(ReadColourMap(file)),
        map_first_(Le16(file, kMapFirst)),
        at_(static_cast<std::size_t>(DataStart(file))) {}

  std::uint32_t Next() {
    if (!RunLengthEncoded(type_)) return Take();
    if (left_ == 0) StartPacket();
    --left_;
    return run_ ? repeated_ : Take();
  }

 private:
  void StartPacket() {
    const std::uint8_t packet = file_[at_++];
    left_ = (packet & 0x7Fu) + 1u;
    run_ = (packet & 0x80u) != 0;
    if (run_) repeated_ = Take();
  }

  std::uint32_t Take() {
    const std::uint8_t* stored = &file_[at_];
    at_ += bytes_;
    if (!Mapped(type_)) return Colour(stored, bits_, Grey(type_), alpha_bit_);
    const std::uint32_t index = bytes_ == 1 ? stored[0] : Le16(file_, at_ - bytes_);
    const std::uint32_t slot = index - map_first_;
    return index >= map_first_ && slot < map_.size() ? map_[slot] : 0xFF000000u;
  }

  Bytes file_;
  std::uint32_t type_;
  std::uint32_t bits_;
  std::size_t bytes_;
  bool alpha_bit_;
  std::vector<std::uint32_t> map_;
  std::uint32_t map_first_;
  std::size_t at_;
  std::uint32_t left_ = 0;
  bool run_ = false;
  std::uint32_t repeated_ = 0;
};

}  // namespace

bool LooksLikeTga(Bytes file) {
  return file.size() >= kHeaderSize && ValidType(file[kColourMapType], file[kImageType]) &&
         ValidDepth(file[kDepth]) && ValidColourMap(file) && ValidDescriptor(file[kDescriptor]);
}

std::optional<DeclaredSize> DeclaredTgaSize(Bytes file) {
  if (!LooksLikeTga(file)) return std::nullopt;
  return DeclaredSize{Le16(file, kWidth), Le16(file, kHeight)};
}

LoadStatus CheckTgaExtent(Bytes file) {
  const std::uint32_t type = file[kImageType];
  const std::uint32_t depth = file[kDepth];
  // Indices of one or two bytes, grey of one (or two with alpha), colours of two bytes or more.
  const bool fits = Mapped(type) ? depth == 8 || depth == 16
                    : Grey(type) ? depth == 8 || depth == 16
                                 : depth >= 15;
  if (!fits) {
    return NotAPicture("a TGA of " + std::to_string(depth) + "-bit " +
                       (Mapped(type) ? "indices"
                        : Grey(type) ? "grey"
                                     : "colours") +
                       ", which its kind cannot have");
  }
  const std::uint64_t pixels = std::uint64_t{Le16(file, kWidth)} * Le16(file, kHeight);
  const std::uint64_t pixel_bytes = BytesPerEntry(file[kDepth]);
  const std::uint64_t data = DataStart(file);
  if (data > file.size()) return ShortBy(data, file.size());
  if (RunLengthEncoded(file[kImageType])) {
    return CheckPackets(file, static_cast<std::size_t>(data), pixels, pixel_bytes);
  }
  const std::uint64_t end = data + pixels * pixel_bytes;
  return end > file.size() ? ShortBy(end, file.size()) : Loaded();
}

LoadStatus CheckTgaHeader(Bytes file) {
  const std::optional<DeclaredSize> size = DeclaredTgaSize(file);
  if (!size) return NotAPicture("no TGA header");
  const LoadStatus status = CheckDeclaredSize(size->width, size->height);
  return status.ok() ? CheckTgaExtent(file) : status;
}

LoadStatus DecodeTga(Bytes file, Picture& picture) {
  const std::uint32_t width = Le16(file, kWidth);
  const std::uint32_t height = Le16(file, kHeight);
  const std::uint32_t descriptor = file[kDescriptor];
  picture = BlankPicture(width, height);
  PixelReader pixels(file);
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint32_t y = (descriptor & kTopToBottom) != 0 ? row : height - 1 - row;
    for (std::uint32_t column = 0; column < width; ++column) {
      const std::uint32_t x = (descriptor & kRightToLeft) != 0 ? width - 1 - column : column;
      picture.At(x, y) = pixels.Next();
    }
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
