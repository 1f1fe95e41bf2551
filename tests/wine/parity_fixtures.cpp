// Writes the pictures that both systems' loaders must decode alike: one of each format and
// variant, two large photos and a few files both must refuse. A name starting with "lossy-" is
// one whose decoder may choose its own upsampling (JPEG with subsampled colour, lossy WebP), or
// its own reduced scale.
//   loader-parity-fixtures FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/picture_files.h"

namespace {

using namespace quorvale::testing;

// Opaque 0xAARRGGBB value whose channels each wrap at 256, so neighbouring pixels differ sharply:
// one step in x moves red by 37. Pixel (0, 0) gives red 5, green 7 and blue 90, that is
// 0xFF05075A.
std::uint32_t Colour(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((37 * x + 11 * y + 5) & 0xFF) << 16 |
         static_cast<std::uint32_t>((59 * y + 3 * x + 7) & 0xFF) << 8 |
         static_cast<std::uint32_t>((17 * x * y + 90) & 0xFF);
}
// Alpha runs from 1 to 255 and is never 0: a fully transparent pixel has no visible colour, so
// decoders could differ on it without being wrong. The colour is Colour's, with its opaque top
// byte masked off first.
std::uint32_t WithAlpha(int x, int y) {
  return (Colour(x, y) & 0xFFFFFF) | static_cast<std::uint32_t>((x * 29 + y * 7) % 255 + 1) << 24;
}
// Stays within 0 to 15 for coordinates from zero up, so it fits a palette of 16 entries; (5, 4)
// gives 17 % 16 = 1.
std::uint32_t Index(int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 16); }
// Scaled to a 6000 x 4000 picture, where red and green climb to 254 at the far edges. Blue
// alternates between 40 and 200 in squares of 300 pixels.
std::uint32_t Photo(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / 6000) << 16 |
         static_cast<std::uint32_t>(y * 255 / 4000) << 8 |
         static_cast<std::uint32_t>(((x / 300 + y / 300) % 2) * 160 + 40);
}

// Smooth colour, as in photos, for the lossy files.
std::uint32_t Smooth(int x, int y) {
  // The channels are not masked, so the size matters: at the far corner of a 24 x 16 picture, (23,
  // 15), they are 230, 210 and 200 - 92 - 45 = 63.
  return 0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 |
         static_cast<std::uint32_t>(y * 14) << 8 | static_cast<std::uint32_t>(200 - x * 4 - y * 3);
}

// A colourful picture with the detail of a photo: saturated hues that turn across it, fine texture
// and sharp colour edges, where each decoder's rounding shows as it would on a real photo.
std::uint32_t ColourfulPhoto(int x, int y) {
  const double u = x / 37.0, v = y / 23.0;
  // The sums below leave the byte range: red can reach 128 + 110 + 31 = 269 and blue can fall to
  // 128 - 120 - 31 = -23. Converting a negative double to unsigned is undefined, so the clamp has
  // to come before the cast.
  const auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
  };
  // The products wrap modulo 2^32 and the shift keeps the top five bits: a repeatable noise of 0
  // to 31, the same on every run.
  const std::uint32_t grain =
      (static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u) >> 27;
  // A disc of radius 40 around (90, 70). Inside it green jumps to between 199 and 230, which makes
  // the sharp colour edge.
  const bool disc = (x - 90) * (x - 90) + (y - 70) * (y - 70) < 40 * 40;
  const double r = 128 + 110 * std::sin(u + 2 * std::sin(v)) + grain;
  const double g = disc ? 230 - grain : 128 + 100 * std::sin(1.7 * v - u) + grain;
  const double b = 128 + 120 * std::cos(u * v / 3) - grain;
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::vector<std::uint32_t> Palette(int entries) {
  std::vector<std::uint32_t> palette;
  // The top byte is cleared. Red is 37 * i + 82 modulo 256, and as 37 is odd, no two of up to 256
  // entries share it: a wrong index always shows as a wrong colour.
  for (int i = 0; i < entries; ++i) palette.push_back(Colour(i, 7) & 0xFFFFFF);
  return palette;
}

ByteVector Bmp(int bits, int width, int height, std::uint32_t compression = kBiRgb,
               std::uint32_t info_size = 40, bool top_down = false) {
  BmpFields fields;
  fields.info_size = info_size;
  fields.width = width;
  // A negative height is how a BMP says that its first stored row is the top one. PackRows gets
  // the positive height and the flag instead, so both must follow top_down.
  fields.height = top_down ? -height : height;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.compression = compression;
  if (bits <= 8) fields.palette = Palette(1 << bits);
  // Reduces the index to what the depth can hold: with 1 bit, Index 5 becomes 1. At 4 and 8 bits
  // it changes nothing, as Index stays below 16.
  const TexelValue index = [bits](int x, int y) { return Index(x, y) % (1u << bits); };
  fields.pixels = compression == kBiRle8
                      ? EncodeRle8(width, height, index)
                      : PackRows(width, height, bits, top_down, bits <= 8 ? index : Colour);
  return WriteBmp(fields);
}

// A run of two alternating indices and a literal run, written by hand.
ByteVector Rle4Bmp() {
  BmpFields fields;
  fields.width = 6;
  fields.height = 2;
  fields.bits = 4;
  fields.compression = kBiRle4;
  fields.palette = Palette(16);
  // 06 12 is six pixels alternating 1 and 2, and 00 00 ends the line. 00 06 announces six literal
  // pixels, 3 to 8, in 34 56 78; the 00 after them pads the run to an even length, and 00 01 ends
  // the bitmap.
  fields.pixels = {0x06, 0x12, 0x00, 0x00, 0x00, 0x06, 0x34, 0x56, 0x78, 0x00, 0x00, 0x01};
  return WriteBmp(fields);
}

ByteVector BitfieldBmp() {
  BmpFields fields;
  fields.info_size = 124;
  fields.width = 9;
  fields.height = 5;
  fields.bits = 32;
  fields.compression = kBiBitfields;
  // In the order red, green, blue, alpha. The fourth mask is what declares WithAlpha's top byte to
  // be alpha.
  fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  fields.pixels = PackRows(9, 5, 32, false, WithAlpha);
  return WriteBmp(fields);
}

ByteVector PhotoJpeg(bool subsampled) {
  JpegFields fields;
  fields.width = 256;
  fields.height = 192;
  fields.subsampled = subsampled;
  fields.quality = 85;
  return WriteJpeg(fields, ColourfulPhoto);
}

// A 128 x 128 screen whose first image, 64 x 64, lies at (32, 32); the rest is the background.
ByteVector OffsetFrameGif() {
  ByteVector file = WriteGif(128, 128, Palette(16), Index);
  const ByteVector image = WriteGif(64, 64, Palette(16), Index);
  // Both files share the palette, so their images start at the same offset, and the small file's
  // tail, its descriptor included, can replace the large one's. Positions are two bytes, low byte
  // first; 32 fits in the low one.
  const std::size_t descriptor = 13 + 768 + 8;  // after the screen, its table and a control block
  file.resize(descriptor);
  file.insert(file.end(), image.begin() + static_cast<std::ptrdiff_t>(descriptor), image.end());
  file[descriptor + 1] = 32;  // left
  file[descriptor + 3] = 32;  // top
  file[11] = 5;               // the background's index
  return file;
}

ByteVector Jpeg(JpegColours colours, bool subsampled, bool progressive, int width = 24,
                int height = 16) {
  JpegFields fields;
  fields.width = width;
  fields.height = height;
  fields.colours = colours;
  fields.subsampled = subsampled;
  fields.progressive = progressive;
  fields.quality = 90;
  // The width is tested first, so the 6000 x 4000 file gets Photo although it is subsampled too.
  return WriteJpeg(fields, width > 1000 ? TexelValue(Photo)
                           : subsampled ? TexelValue(Smooth)
                                        : TexelValue(Colour));
}

// Cut inside its compressed data, with the end marker written after the cut, as a download that
// stopped early and was tidied up.
ByteVector CutWithAnEndMarker(ByteVector file, std::size_t keep) {
  // keep must be below the file's size, or resize would append zeros instead of cutting.
  file.resize(keep);
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

// The frame header of a taller picture over this one's data.
ByteVector TallerThanItsData(ByteVector file) {
  // Starts after the two-byte start marker and looks for FF C0, the baseline frame header. The
  // height follows the marker, a two-byte length and the precision byte, hence at + 5 and at + 6,
  // high byte first.
  for (std::size_t at = 2; at + 6 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == 0xC0) {
      file[at + 5] = 0x04;  // 1024 rows
      file[at + 6] = 0x00;
      return file;
    }
  }
  // No baseline header, as in a progressive file: the empty result makes main stop with an error.
  return {};
}

// Most pictures are 9 x 5, so that rows need padding: 27 bytes of 24-bit pixels take 28 in a BMP.
// The DXT ones are 12 x 8, whole 4 x 4 blocks.
std::vector<std::pair<std::string, ByteVector>> Fixtures() {
  const auto palette = Palette(16);
  return {
      {"bmp-24", Bmp(24, 9, 5)},
      {"bmp-32", Bmp(32, 9, 5)},
      {"bmp-16", Bmp(16, 9, 5)},
      {"bmp-8", Bmp(8, 9, 5)},
      {"bmp-4", Bmp(4, 9, 5)},
      {"bmp-1", Bmp(1, 9, 5)},
      {"bmp-rle8", Bmp(8, 9, 5, kBiRle8)},
      {"bmp-rle4", Rle4Bmp()},
      {"bmp-os2", Bmp(24, 9, 5, kBiRgb, 12)},
      {"bmp-top-down", Bmp(24, 9, 5, kBiRgb, 40, true)},
      {"bmp-bit-fields", BitfieldBmp()},
      {"png-rgba", WritePng(9, 5, WithAlpha)},
      {"jpeg-444", Jpeg(JpegColours::kRgb, false, false)},
      {"jpeg-444-progressive", Jpeg(JpegColours::kRgb, false, true)},
      {"jpeg-grey", Jpeg(JpegColours::kGrey, false, false)},
      {"jpeg-cmyk", Jpeg(JpegColours::kCmyk, false, false)},
      {"lossy-jpeg-420", Jpeg(JpegColours::kRgb, true, false)},
      {"lossy-jpeg-6000x4000", Jpeg(JpegColours::kRgb, true, false, 6000, 4000)},
      {"lossy-asked-1024-jpeg-6000x4000", Jpeg(JpegColours::kRgb, true, false, 6000, 4000)},
      {"png-64-megapixels", WritePng(8000, 8000, Photo)},
      {"gif", WriteGif(9, 5, palette, Index)},
      {"gif-transparent", WriteGif(9, 5, palette, Index, 3)},
      {"gif-two-frames", WriteGif(9, 5, palette, Index, 256, 2)},
      {"gif-offset-frame", OffsetFrameGif()},
      {"lossy-jpeg-photo-420", PhotoJpeg(true)},
      {"lossy-jpeg-photo-444", PhotoJpeg(false)},
      {"webp-lossless", WriteWebp(9, 5, WithAlpha, true)},
      {"webp-animated", WriteWebp(9, 5, Colour, true, 3)},
      {"lossy-webp", WriteWebp(16, 16, Smooth, false)},
      {"tga-24", WriteTga(2, 24, 9, 5, 0x00, Colour)},
      {"tga-32-top-down", WriteTga(2, 32, 9, 5, 0x28, WithAlpha)},
      {"tga-16", WriteTga(2, 16, 9, 5, 0x00, Colour)},
      {"tga-grey-rle", WriteTga(11, 8, 9, 5, 0x00, Colour)},
      {"tga-mapped-rle", WriteTga(9, 8, 9, 5, 0x20, Index, palette)},
      {"pbm-plain", WritePnm('1', 9, 5, 1, Colour)},
      {"pbm-raw", WritePnm('4', 9, 5, 1, Colour)},
      {"pgm-raw", WritePnm('5', 9, 5, 255, Colour)},
      {"pgm-raw-16", WritePnm('5', 9, 5, 65535, Colour)},
      {"ppm-plain", WritePnm('3', 9, 5, 255, Colour)},
      {"ppm-raw", WritePnm('6', 9, 5, 255, Colour)},
      {"dds-argb32", WriteDds(DdsKind::kArgb32, 9, 5, WithAlpha)},
      {"dds-rgb24", WriteDds(DdsKind::kRgb24, 9, 5, Colour)},
      {"dds-rgb565", WriteDds(DdsKind::kRgb565, 9, 5, Colour)},
      {"dds-dxt1", WriteDds(DdsKind::kDxt1, 12, 8, Colour, true)},
      {"dds-dxt3", WriteDds(DdsKind::kDxt3, 12, 8, WithAlpha)},
      {"dds-dxt5", WriteDds(DdsKind::kDxt5, 12, 8, WithAlpha)},
      {"refused-jpeg-cut-with-an-end-marker",
       [] {
         const ByteVector file = Jpeg(JpegColours::kRgb, false, false, 64, 48);
         return CutWithAnEndMarker(file, file.size() * 2 / 3);
       }()},
      {"refused-jpeg-progressive-cut-with-an-end-marker",
       [] {
         const ByteVector file = Jpeg(JpegColours::kRgb, true, true, 64, 48);
         return CutWithAnEndMarker(file, file.size() - 40);
       }()},
      {"refused-jpeg-taller-than-its-data",
       TallerThanItsData(Jpeg(JpegColours::kRgb, false, false))},
      {"refused-gif-bomb",
       ByteVector{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0xcb, 0x2c, 0x00, 0x07, 0x00, 0x0d,
                  0xff, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0xcb, 0x2c, 0x00, 0x07, 0x00, 0x0d,
                  0xff, 0xf7, 0xfe, 0xff, 0x52, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xfe, 0x00}},
      {"refused-text",
       ByteVector{'B', 'M', 'W', ' ', 'i', 's', ' ', 'a', ' ', 'c', 'a', 'r', '\n'}},
      {"refused-bmp-cut",
       [] {
         ByteVector file = Bmp(24, 9, 5);
         // More than the row's single padding byte goes: the last stored row loses six bytes of
         // colour, two whole pixels.
         file.resize(file.size() - 7);
         return file;
       }()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : Fixtures()) {
    // An empty entry means its maker failed. Stopping here keeps an empty file from passing as a
    // fixture; those already written stay in the folder.
    if (bytes.empty()) {
      std::fprintf(stderr, "%s: cannot make %s\n", argv[0], name.c_str());
      return 1;
    }
    // The names have no extension, so a loader has only the bytes to tell the format by.
    WriteFile(folder / name, bytes);
  }
  return 0;
}
