/*
 * Makes small image files in memory from a function that gives each texel's value. TGA, PNM, DDS
 * and GIF are written byte by byte with the helpers here, so tests can choose exact layouts; WebP
 * goes through libwebp and PNG through SDL_image. Each writer returns a complete file and keeps no
 * state between calls. Colours arrive as 0xAARRGGBB and are reduced to what the format stores,
 * while palette formats take indices instead.
 */
#include "tests/support/picture_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace quorvale::testing {

namespace {

// Little-endian; bytes beyond the value's four are zero.
void Put(ByteVector& out, std::uint32_t value, int bytes) {
  // Shifting a 32-bit value by 32 or more is undefined, so longer fields get explicit zeros. That
  // also lets a caller write a run of zero fields in one call.
  for (int i = 0; i < bytes; ++i) {
    out.push_back(i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : std::uint8_t{0});
  }
}

void PutText(ByteVector& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

std::uint32_t To1555(std::uint32_t c) {
  // Alpha becomes one bit, set from 0x80 upwards, and each colour keeps its top five bits:
  // 0x80FF8040 becomes 0xFE08.
  return ((c >> 24) >= 0x80 ? 0x8000u : 0) | ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 |
         ((c >> 3) & 0x1F);
}

void PutTgaPixel(ByteVector& out, int type, int depth, std::uint32_t value) {
  // Types 1 and 9 store palette indices, 3 and 11 store grey taken from the low byte. The other
  // types store colours.
  if (type == 1 || type == 9 || type == 3 || type == 11) {
    Put(out, type == 3 || type == 11 ? value & 0xFF : value, depth / 8);
  } else if (depth == 16 || depth == 15) {
    // Depth 15 also takes two bytes, which depth / 8 would round down to one.
    Put(out, To1555(value), 2);
  } else {
    Put(out, value, depth / 8);
  }
}

}  // namespace

ByteVector WriteTga(int type, int depth, int width, int height, std::uint8_t descriptor,
                    const TexelValue& value, const std::vector<std::uint32_t>& palette) {
  ByteVector out(18, 0);
  // Marks the palette as present, with its length low byte first and 24 bits an entry. The
  // first-entry index stays zero.
  if (!palette.empty()) {
    out[1] = 1;
    out[5] = static_cast<std::uint8_t>(palette.size());
    out[6] = static_cast<std::uint8_t>(palette.size() >> 8);
    out[7] = 24;
  }
  out[2] = static_cast<std::uint8_t>(type);
  out[12] = static_cast<std::uint8_t>(width);
  out[13] = static_cast<std::uint8_t>(width >> 8);
  out[14] = static_cast<std::uint8_t>(height);
  out[15] = static_cast<std::uint8_t>(height >> 8);
  out[16] = static_cast<std::uint8_t>(depth);
  out[17] = descriptor;
  for (std::uint32_t colour : palette) Put(out, colour, 3);
  // Texels are gathered in file order first: descriptor bit 0x20 puts the top row first and 0x10
  // runs each row from right to left. The run-length coding below then sees one sequence.
  std::vector<std::uint32_t> stored;
  for (int row = 0; row < height; ++row) {
    const int y = (descriptor & 0x20) != 0 ? row : height - 1 - row;
    for (int column = 0; column < width; ++column) {
      const int x = (descriptor & 0x10) != 0 ? width - 1 - column : column;
      stored.push_back(value(x, y));
    }
  }
  if (type < 9) {
    for (std::uint32_t v : stored) PutTgaPixel(out, type, depth, v);
    return out;
  }
  // A packet holds at most 128 pixels, and a run may continue past the end of a row. Five equal
  // pixels give the header 0x84 and one pixel; a pixel without an equal successor becomes a raw
  // packet of one, header 0.
  for (std::size_t i = 0; i < stored.size();) {
    std::size_t run = 1;
    while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
    if (run > 1) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      PutTgaPixel(out, type, depth, stored[i]);
    } else {
      out.push_back(0);
      PutTgaPixel(out, type, depth, stored[i]);
    }
    i += run;
  }
  return out;
}

ByteVector WritePnm(char kind, int width, int height, int max_value, const TexelValue& value) {
  ByteVector out;
  // Kinds 1 to 3 are text and 4 to 6 binary; within each group the order is bitmap, grey, colour.
  // Bitmaps have no maximum value line.
  const bool plain = kind <= '3';
  const bool bitmap = kind == '1' || kind == '4';
  const bool colour = kind == '3' || kind == '6';
  PutText(out, std::string("P") + kind + "\n# made by the tests\n" + std::to_string(width) + " " +
                   std::to_string(height) + "\n");
  if (!bitmap) PutText(out, std::to_string(max_value) + "\n");
  for (int y = 0; y < height; ++y) {
    std::uint32_t bits = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = value(x, y);
      if (bitmap) {
        // In a bitmap 1 means black. Only a texel with all three colours zero counts as black, and
        // alpha is ignored.
        const std::uint32_t black = (v & 0xFFFFFF) == 0 ? 1 : 0;
        if (plain) PutText(out, black ? "1" : "0");
        bits = bits << 1 | black;
        // Packs eight texels a byte, leftmost in the high bit, and starts a new byte for each row.
        // With width 10 the second byte holds two texels, shifted left by 6.
        if (!plain && (x % 8 == 7 || x == width - 1)) {
          out.push_back(static_cast<std::uint8_t>(bits << (7 - x % 8)));
          bits = 0;
        }
        continue;
      }
      const std::uint32_t samples[3] = {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
      for (int s = 0; s < (colour ? 3 : 1); ++s) {
        // Scales 0 to 255 onto 0 to max_value, rounding to nearest: 128 with a maximum of 15 gives
        // 8. Grey files use the blue channel.
        const std::uint32_t sample =
            (samples[colour ? s : 2] * static_cast<std::uint32_t>(max_value) + 127) / 255;
        if (plain) {
          PutText(out, std::to_string(sample) + " ");
        } else if (max_value > 255) {
          // Samples above one byte are stored high byte first, unlike the little-endian fields Put
          // writes.
          out.push_back(static_cast<std::uint8_t>(sample >> 8));
          out.push_back(static_cast<std::uint8_t>(sample));
        } else {
          out.push_back(static_cast<std::uint8_t>(sample));
        }
      }
    }
    if (plain) PutText(out, "\n");
  }
  return out;
}

namespace {

std::uint32_t To565(std::uint32_t c) {
  // Green keeps six bits, red and blue five: 0xFF8040 becomes 0xFC08.
  return ((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F);
}

void PutDdsFormat(ByteVector& out, DdsKind kind) {
  // The block is 32 bytes on both paths, counting this size field. Compressed kinds store a
  // four-letter code and five zero fields; the others store a zero code, the bit count and four
  // masks.
  Put(out, 32, 4);
  const bool compressed =
      kind == DdsKind::kDxt1 || kind == DdsKind::kDxt3 || kind == DdsKind::kDxt5;
  const bool alpha = kind == DdsKind::kArgb32 || kind == DdsKind::kArgb1555;
  Put(out, compressed ? 0x4 : 0x40 | (alpha ? 0x1 : 0), 4);
  const char* code = kind == DdsKind::kDxt1 ? "DXT1" : kind == DdsKind::kDxt3 ? "DXT3" : "DXT5";
  if (compressed) {
    PutText(out, code);
    Put(out, 0, 4 * 5);
    return;
  }
  Put(out, 0, 4);
  struct Masks {
    std::uint32_t bits, r, g, b, a;
  };
  const Masks masks = kind == DdsKind::kArgb32   ? Masks{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}
                      : kind == DdsKind::kRgb24  ? Masks{24, 0xFF0000, 0xFF00, 0xFF, 0}
                      : kind == DdsKind::kRgb565 ? Masks{16, 0xF800, 0x07E0, 0x001F, 0}
                                                 : Masks{16, 0x7C00, 0x03E0, 0x001F, 0x8000};
  for (std::uint32_t field : {masks.bits, masks.r, masks.g, masks.b, masks.a}) Put(out, field, 4);
}

void PutDdsSurface(ByteVector& out, DdsKind kind, int width, int height, const TexelValue& value) {
  if (kind == DdsKind::kArgb32 || kind == DdsKind::kRgb24) {
    // Uncompressed rows run from the top down with no padding between them.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Put(out, value(x, y), kind == DdsKind::kArgb32 ? 4 : 3);
    return;
  }
  if (kind == DdsKind::kRgb565 || kind == DdsKind::kArgb1555) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        Put(out, kind == DdsKind::kRgb565 ? To565(value(x, y)) : To1555(value(x, y)), 2);
    return;
  }
  // Compressed kinds store 4 x 4 blocks. Texel positions past the right or bottom edge are clamped
  // to the last column or row, so a 5 x 5 picture fills four blocks.
  for (int by = 0; by < height; by += 4) {
    for (int bx = 0; bx < width; bx += 4) {
      // The block's first texel and its right neighbour supply the two endpoints. Any texel that
      // doesn't match the first is stored as the second, so colours survive only in blocks of at
      // most two colours that differ between these two texels.
      const std::uint32_t a = value(bx, by), b = value(std::min(bx + 1, width - 1), by);
      if (kind == DdsKind::kDxt3) {
        // Four bits of alpha a texel, two texels a byte with the earlier one in the low half.
        for (int i = 0; i < 8; ++i) {
          const auto alpha = [&](int t) {
            const int x = std::min(bx + t % 4, width - 1), y = std::min(by + t / 4, height - 1);
            return (value(x, y) >> 28) & 0xF;
          };
          out.push_back(static_cast<std::uint8_t>(alpha(2 * i) | alpha(2 * i + 1) << 4));
        }
      } else if (kind == DdsKind::kDxt5) {
        out.push_back(static_cast<std::uint8_t>(a >> 24));
        out.push_back(static_cast<std::uint8_t>(b >> 24));
        std::uint64_t bits = 0;
        // Sixteen 3-bit indices make 48 bits. Going from the last texel to the first leaves texel
        // 0 in the lowest bits. Indices 0 and 1 name the two stored alphas exactly, whichever is
        // larger, so these need no swap.
        for (int t = 15; t >= 0; --t) {
          const int x = std::min(bx + t % 4, width - 1), y = std::min(by + t / 4, height - 1);
          bits = bits << 3 | ((value(x, y) >> 24) == (a >> 24) ? 0u : 1u);
        }
        Put(out, static_cast<std::uint32_t>(bits), 4);
        Put(out, static_cast<std::uint32_t>(bits >> 32), 2);
      }
      // Colours in the four-colour order (c0 > c1) by swapping; DXT1 keeps them opaque.
      std::uint32_t c0 = To565(a), c1 = To565(b);
      const bool swap = c0 < c1;
      if (swap) std::swap(c0, c1);
      Put(out, c0, 2);
      Put(out, c1, 2);
      std::uint32_t indices = 0;
      for (int t = 15; t >= 0; --t) {
        const int x = std::min(bx + t % 4, width - 1), y = std::min(by + t / 4, height - 1);
        const bool is_a = To565(value(x, y)) == To565(a);
        // Index 0 names c0 and 1 names c1, so a swap flips the choice. With blue first and red
        // second, red becomes c0 and blue texels get index 1. When both are equal, index 0 avoids
        // the transparent entry DXT1 has in that case.
        const std::uint32_t index = c0 == c1 ? 0u : (is_a != swap ? 0u : 1u);
        indices = indices << 2 | index;
      }
      Put(out, indices, 4);
    }
  }
}

}  // namespace

ByteVector WriteDds(DdsKind kind, int width, int height, const TexelValue& value, bool mips) {
  ByteVector out;
  PutText(out, "DDS ");
  // The header is 124 bytes, counting this field, and follows the four-letter mark, so the pixels
  // start at byte 128.
  Put(out, 124, 4);
  Put(out, 0x1007 | (mips ? 0x20000 : 0), 4);  // caps, height, width, pixel format (mip count)
  Put(out, static_cast<std::uint32_t>(height), 4);
  Put(out, static_cast<std::uint32_t>(width), 4);
  Put(out, 0, 4);
  Put(out, 0, 4);
  Put(out, mips ? 2 : 0, 4);
  Put(out, 0, 4 * 11);
  PutDdsFormat(out, kind);
  Put(out, 0x1000 | (mips ? 0x400008 : 0), 4);
  Put(out, 0, 4 * 4);
  PutDdsSurface(out, kind, width, height, value);
  if (mips) {
    // The second level is plain opaque magenta whatever value gives, so a loader that reads the
    // wrong level returns a visibly different picture. Halved sizes stop at 1: 5 x 1 becomes 2 x
    // 1.
    PutDdsSurface(out, kind, std::max(width / 2, 1), std::max(height / 2, 1),
                  [](int, int) { return 0xFFFF00FFu; });
  }
  return out;
}

namespace {

// Codes of nine bits, LSB first, with a clear code often enough that they never grow: a GIF that
// every decoder reads, made without compressing anything.
ByteVector UncompressedLzw(const std::vector<std::uint8_t>& indices) {
  ByteVector bytes;
  std::uint32_t buffer = 0;
  int filled = 0;
  auto code = [&](std::uint32_t value) {
    // Fewer than 8 bits are left over between calls, so 9 more fit easily. The first code, 256,
    // puts out a zero byte and leaves one bit waiting.
    buffer |= value << filled;
    filled += 9;
    while (filled >= 8) {
      bytes.push_back(static_cast<std::uint8_t>(buffer));
      buffer >>= 8;
      filled -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // A decoder adds table entries as it reads codes and would switch to ten bits on reaching 512.
    // Clearing every 100 indices keeps the table well below that.
    if (i % 100 == 0) code(256);
    code(indices[i]);
  }
  code(257);
  if (filled > 0) bytes.push_back(static_cast<std::uint8_t>(buffer));
  ByteVector blocks = {8};  // the minimum code size
  // Data is cut into blocks of at most 255 bytes, each led by its length, and a zero length ends
  // them: 600 bytes become 255, 255 and 90.
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
    blocks.push_back(static_cast<std::uint8_t>(n));
    blocks.insert(blocks.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  blocks.push_back(0);
  return blocks;
}

}  // namespace

ByteVector WriteGif(int width, int height, const std::vector<std::uint32_t>& palette,
                    const TexelValue& index, int transparent_index, int frames) {
  ByteVector out;
  PutText(out, "GIF89a");
  Put(out, static_cast<std::uint32_t>(width), 2);
  Put(out, static_cast<std::uint32_t>(height), 2);
  out.insert(out.end(), {0xF7, 0, 0});  // a global table of 256 entries
  // The table has a fixed size, so entries beyond the palette are filled with black.
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t c =
        i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
    out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
  }
  for (int frame = 0; frame < frames; ++frame) {
    // An index of 256 or more means no transparency. The delay written below is 10 hundredths of a
    // second.
    const bool transparent = transparent_index < 256;
    out.insert(out.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(transparent ? 1 : 0), 10, 0,
                           static_cast<std::uint8_t>(transparent ? transparent_index : 0), 0});
    out.push_back(0x2C);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(width), 2);
    Put(out, static_cast<std::uint32_t>(height), 2);
    out.push_back(0);
    // Each later frame adds its number to every index, wrapping past 255, so the frames differ.
    // The palette needs entries for the shifted indices too, or they show black.
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        indices.push_back(
            static_cast<std::uint8_t>(index(x, y) + static_cast<std::uint32_t>(frame)));
    const ByteVector data = UncompressedLzw(indices);
    out.insert(out.end(), data.begin(), data.end());
  }
  out.push_back(0x3B);
  return out;
}

namespace {

std::vector<std::uint8_t> Bgra(int width, int height, const TexelValue& value, int frame) {
  std::vector<std::uint8_t> bgra;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Frame 0 keeps the colours; later frames flip high bits of red. In frame 1, 0xFF102030
      // becomes 0xFF502030.
      const std::uint32_t c = value(x, y) ^ (static_cast<std::uint32_t>(frame) * 0x40u << 16);
      bgra.insert(bgra.end(),
                  {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                   static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)});
    }
  }
  return bgra;
}

ByteVector AnimatedWebp(int width, int height, const TexelValue& value, bool lossless, int frames) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = lossless ? 1 : 0;
  config.quality = 90;
  for (int frame = 0; frame < frames; ++frame) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.width = width;
    picture.height = height;
    // Keeps the picture as ARGB instead of converting it to YUV on import, which lossless coding
    // needs.
    picture.use_argb = 1;
    const std::vector<std::uint8_t> bgra = Bgra(width, height, value, frame);
    WebPPictureImportBGRA(&picture, bgra.data(), width * 4);
    WebPAnimEncoderAdd(encoder, &picture, frame * 100, &config);
    WebPPictureFree(&picture);
  }
  // The null frame ends the animation and fixes how long the last picture lasts: three frames
  // start at 0, 100 and 200 ms and end at 300.
  WebPAnimEncoderAdd(encoder, nullptr, frames * 100, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  // The bytes are copied out before the library's own buffer is cleared.
  ByteVector out(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return out;
}

}  // namespace

ByteVector WriteWebp(int width, int height, const TexelValue& value, bool lossless, int frames) {
  if (frames > 1) return AnimatedWebp(width, height, value, lossless, frames);
  const std::vector<std::uint8_t> bgra = Bgra(width, height, value, 0);
  std::uint8_t* encoded = nullptr;
  const std::size_t size =
      lossless ? WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &encoded)
               : WebPEncodeBGRA(bgra.data(), width, height, width * 4, 90, &encoded);
  // A failed encode reports size 0 and so gives an empty file. The buffer belongs to libwebp and
  // goes back through WebPFree.
  ByteVector out(encoded, encoded + size);
  WebPFree(encoded);
  return out;
}

ByteVector WritePng(int width, int height, const TexelValue& value) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return {};
  // Rows are found through the pitch, which may be larger than width times four.
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) row[x] = value(x, y);
  }
  // The memory stream can't grow, so the buffer allows five bytes a pixel, against four
  // uncompressed, and 1024 for the rest of the file: 100 x 50 gives 26024.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * height * 5 + 1024);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 leaves the stream open, because its position after saving is the file's length and must
  // be read before closing.
  IMG_SavePNG_RW(surface, out, 0);
  const auto size = static_cast<std::size_t>(SDL_RWtell(out));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  buffer.resize(size);
  return buffer;
}

}  // namespace quorvale::testing
