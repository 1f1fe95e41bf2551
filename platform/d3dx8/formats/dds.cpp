/*
 * Reads the first surface of a DDS file, which starts right behind the header, into A8R8G8B8;
 * bytes after it are ignored. ParseHeader settles the size and the layout for both entry points.
 * CheckDdsHeader then compares the surface's length with the file's, while DecodeDds goes straight
 * on to ReadMasked or ReadBlocks. Those two index the file without a bounds check, so a file must
 * pass CheckDdsHeader before it is decoded.
 */
#include "platform/d3dx8/formats/dds.h"

#include <algorithm>
#include <string>

#include "platform/d3dx8/formats/bmp_bitfields.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// The header's fields, by their offsets from the start of the file (after the four-byte magic).
constexpr std::size_t kHeaderSize = 4 + 124;
constexpr std::size_t kHeight = 12;
constexpr std::size_t kWidth = 16;
constexpr std::size_t kFormatFlags = 80;
constexpr std::size_t kFourCc = 84;
constexpr std::size_t kBitCount = 88;
constexpr std::size_t kMaskFields = 92;  // red, green, blue, alpha

constexpr std::uint32_t kAlphaPixels = 0x1;
constexpr std::uint32_t kFourCcFlag = 0x4;
constexpr std::uint32_t kRgb = 0x40;
constexpr std::uint32_t kLuminance = 0x20000;

enum class Layout { kMasks, kDxt1, kDxt3, kDxt5 };

struct DdsHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  Layout layout = Layout::kMasks;
  // Set only for the masked layout; block-compressed surfaces leave it and the masks at zero.
  std::uint32_t bits = 0;
  BitfieldMasks masks;

  std::uint64_t block_bytes() const { return layout == Layout::kDxt1 ? 8 : 16; }
  std::uint64_t surface_bytes() const {
    if (layout == Layout::kMasks) return std::uint64_t{width} * height * (bits / 8);
    // A partly covered block is stored whole, so both sides round up: 5 x 3 texels in DXT1 take 2
    // * 1 blocks of 8 bytes, 16 in all.
    return ((width + 3) / 4) * std::uint64_t{(height + 3) / 4} * block_bytes();
  }
};

std::string FourCcText(std::uint32_t code) {
  std::string text;
  for (int shift = 0; shift < 32; shift += 8) {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    // The code comes from the file and ends up in an error message, so unprintable bytes are
    // replaced.
    text += c >= ' ' && c <= '~' ? c : '?';
  }
  return text;
}

LoadStatus ReadLayout(Bytes file, DdsHeader& header) {
  const std::uint32_t flags = Le32(file, kFormatFlags);
  // A four-character code takes precedence: the bit count and masks are then not looked at. DXT2
  // and DXT4 share the block layouts of DXT3 and DXT5, and their colours are taken as stored.
  if ((flags & kFourCcFlag) != 0) {
    const std::string code = FourCcText(Le32(file, kFourCc));
    if (code == "DXT1")
      header.layout = Layout::kDxt1;
    else if (code == "DXT2" || code == "DXT3")
      header.layout = Layout::kDxt3;
    else if (code == "DXT4" || code == "DXT5")
      header.layout = Layout::kDxt5;
    else
      return NotAPicture("a DDS surface of the kind " + code +
                         ", which this program does not read");
    return Loaded();
  }
  header.bits = Le32(file, kBitCount);
  if ((flags & (kRgb | kLuminance)) == 0 ||
      (header.bits != 16 && header.bits != 24 && header.bits != 32)) {
    return NotAPicture("a DDS surface of " + std::to_string(header.bits) +
                       "-bit texels, neither compressed nor 16, 24 or 32 bits of colour");
  }
  // The alpha field counts only when the flags announce alpha; otherwise a zero mask makes the
  // texels opaque.
  header.masks = {Le32(file, kMaskFields), Le32(file, kMaskFields + 4), Le32(file, kMaskFields + 8),
                  (flags & kAlphaPixels) != 0 ? Le32(file, kMaskFields + 12) : 0u};
  // Luminance has its mask in the red field; copying it to green and blue yields grey.
  if ((flags & kLuminance) != 0) header.masks.green = header.masks.blue = header.masks.red;
  if ((header.masks.red | header.masks.green | header.masks.blue) == 0) {
    return NotAPicture("a DDS surface whose masks select no colour");
  }
  return Loaded();
}

LoadStatus ParseHeader(Bytes file, DdsHeader& header) {
  // This must come first, as the field reads below do no bounds checks.
  if (file.size() < kHeaderSize) return Truncated("its header is cut short");
  if (Le32(file, 4) != 124) return NotAPicture("a DDS header of an unknown size");
  header.width = Le32(file, kWidth);
  header.height = Le32(file, kHeight);
  // The size is refused here before DecodeDds allocates a picture from it.
  LoadStatus status = CheckDeclaredSize(header.width, header.height);
  if (status.ok()) status = ReadLayout(file, header);
  return status;
}

std::uint32_t Texel(Bytes file, std::size_t at, std::uint32_t bits) {
  if (bits == 16) return Le16(file, at);
  if (bits == 24)
    return file[at] | file[at + 1] << 8 | static_cast<std::uint32_t>(file[at + 2]) << 16;
  return Le32(file, at);
}

// Luminance surfaces share one mask among the three colours, so a mask may repeat here.
void ReadMasked(Bytes file, const DdsHeader& header, Picture& picture) {
  const BitfieldMasks& masks = header.masks;
  // Rows follow one another without padding, as surface_bytes counts them: three 24-bit texels
  // take 9 bytes, not 12.
  std::size_t at = kHeaderSize;
  for (std::uint32_t y = 0; y < header.height; ++y) {
    for (std::uint32_t x = 0; x < header.width; ++x, at += header.bits / 8) {
      const std::uint32_t texel = Texel(file, at, header.bits);
      const std::uint32_t alpha = masks.alpha == 0 ? 0xFF : ChannelValue(texel, masks.alpha);
      picture.At(x, y) = alpha << 24 | ChannelValue(texel, masks.red) << 16 |
                         ChannelValue(texel, masks.green) << 8 | ChannelValue(texel, masks.blue);
    }
  }
}

struct Rgb {
  std::uint32_t r, g, b;
};

Rgb From565(std::uint32_t value) {
  const std::uint32_t r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
  // Repeating the top bits at the bottom makes full scale reach 255: a red of 31 becomes 248 | 7 =
  // 255, and 16 becomes 128 | 4 = 132.
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

Rgb Mix(Rgb a, Rgb b, std::uint32_t wa, std::uint32_t wb) {
  const std::uint32_t total = wa + wb;
  // Half the total is added to round to nearest: 255 and 0 mixed 2 to 1 give (510 + 1) / 3 = 170.
  return {(a.r * wa + b.r * wb + total / 2) / total, (a.g * wa + b.g * wb + total / 2) / total,
          (a.b * wa + b.b * wb + total / 2) / total};
}

// The four colours of a colour block; with three_colours, the fourth is transparent black.
void BlockColours(Bytes file, std::size_t at, bool three_allowed, std::uint32_t colours[4]) {
  const std::uint32_t c0 = Le16(file, at), c1 = Le16(file, at + 2);
  const Rgb a = From565(c0), b = From565(c1);
  // The order of the two raw 16-bit end points is itself the mode switch, and only DXT1 heeds it;
  // the other layouts always get four opaque colours.
  const bool three = three_allowed && c0 <= c1;
  const Rgb mixes[4] = {a, b, three ? Mix(a, b, 1, 1) : Mix(a, b, 2, 1),
                        three ? Rgb{0, 0, 0} : Mix(a, b, 1, 2)};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t alpha = three && i == 3 ? 0 : 0xFF;
    colours[i] = alpha << 24 | mixes[i].r << 16 | mixes[i].g << 8 | mixes[i].b;
  }
}

// DXT5's alpha block: two end points and sixteen three-bit indices between them.
void BlockAlphas(Bytes file, std::size_t at, std::uint32_t alphas[16]) {
  const std::uint32_t a0 = file[at], a1 = file[at + 1];
  std::uint32_t table[8] = {a0, a1};
  // With a0 above a1, six values lie between them: 255 and 0 give (6 * 255 + 3) / 7 = 219 at index
  // 2. Otherwise there are four, and indices 6 and 7 mean 0 and 255.
  for (std::uint32_t i = 1; i < 7; ++i) {
    table[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1 + 3) / 7
                   : i < 5 ? ((5 - i) * a0 + i * a1 + 2) / 5
                           : (i == 5 ? 0u : 255u);
  }
  std::uint64_t bits = 0;
  // Going from the last byte to the first puts the first one lowest, so texel 0 has the bottom
  // three of the 48 bits.
  for (int i = 5; i >= 0; --i) bits = bits << 8 | file[at + 2 + static_cast<std::size_t>(i)];
  for (int i = 0; i < 16; ++i) alphas[i] = table[(bits >> (3 * i)) & 7];
}

void DecodeBlock(Bytes file, std::size_t at, Layout layout, std::uint32_t texels[16]) {
  std::uint32_t alphas[16] = {};
  // Outside DXT1, eight bytes of alpha precede the colour block.
  const std::size_t colour_at = layout == Layout::kDxt1 ? at : at + 8;
  if (layout == Layout::kDxt3) {
    for (int i = 0; i < 16; ++i) {
      // Two texels share a byte, the low half first. Multiplying by 17 spreads 0..15 over 0..255:
      // 8 becomes 136.
      alphas[i] = ((file[at + static_cast<std::size_t>(i / 2)] >> (4 * (i % 2))) & 0xF) * 17;
    }
  } else if (layout == Layout::kDxt5) {
    BlockAlphas(file, at, alphas);
  }
  std::uint32_t colours[4];
  BlockColours(file, colour_at, layout == Layout::kDxt1, colours);
  const std::uint32_t indices = Le32(file, colour_at + 4);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t colour = colours[(indices >> (2 * i)) & 3];
    // DXT1 keeps the alpha BlockColours chose; the others replace it with the one from their alpha
    // block.
    texels[i] = layout == Layout::kDxt1 ? colour : (colour & 0xFFFFFF) | alphas[i] << 24;
  }
}

void ReadBlocks(Bytes file, const DdsHeader& header, Picture& picture) {
  std::size_t at = kHeaderSize;
  for (std::uint32_t by = 0; by < header.height; by += 4) {
    for (std::uint32_t bx = 0; bx < header.width; bx += 4, at += header.block_bytes()) {
      std::uint32_t texels[16];
      DecodeBlock(file, at, header.layout, texels);
      for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t x = bx + i % 4, y = by + i / 4;
        // Blocks on the right and bottom edges may reach past the picture: at a width of 5, the
        // second block writes only its first column.
        if (x < header.width && y < header.height) picture.At(x, y) = texels[i];
      }
    }
  }
}

}  // namespace

bool HasDdsSignature(Bytes file) {
  return file.size() >= 4 && file[0] == 'D' && file[1] == 'D' && file[2] == 'S' && file[3] == ' ';
}

LoadStatus CheckDdsHeader(Bytes file) {
  DdsHeader header;
  const LoadStatus status = ParseHeader(file, header);
  if (!status.ok()) return status;
  // Counted in 64 bits, so that a large surface cannot wrap round to a length that seems to fit.
  const std::uint64_t end = kHeaderSize + header.surface_bytes();
  if (end > file.size()) {
    return Truncated("truncated file: " + std::to_string(file.size()) + " of " +
                     std::to_string(end) + " bytes");
  }
  return Loaded();
}

LoadStatus DecodeDds(Bytes file, Picture& picture) {
  DdsHeader header;
  const LoadStatus status = ParseHeader(file, header);
  if (!status.ok()) return status;
  picture = BlankPicture(header.width, header.height);
  if (header.layout == Layout::kMasks) {
    ReadMasked(file, header, picture);
  } else {
    ReadBlocks(file, header, picture);
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
