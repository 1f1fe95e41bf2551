// Writes the loader fuzz target's seed corpus into the folder given: one small file of each kind
// and variant the loader reads, files at the edge of its decode budget, and a few broken ones, made
// with the loader tests' own writers.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/picture_files.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvale::testing;

// An opaque colour that varies with the position: (1, 2) gives red 40, green 120 and blue 60,
// since 1 ^ 2 is 3. From x = 7 red passes 255, and the extra bit falls into the alpha byte, which
// is already full.
std::uint32_t Colour(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((40 * x) << 16 | (60 * y) << 8 | (x ^ y) * 20);
}
// Stays within 0 to 3, the entries of the four-colour palettes used with it: (3, 1) gives 5 % 4 =
// 1.
std::uint32_t Index(int x, int y) { return static_cast<std::uint32_t>(x + 2 * y) % 4; }

ByteVector Bmp(int bits, int width, int height, std::uint32_t compression = kBiRgb) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bits = static_cast<std::uint16_t>(bits);
  fields.compression = compression;
  if (bits <= 8) fields.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  // EncodeRle8 is given no depth, so kBiRle8 goes together with bits of 8, as in the rle8 seed.
  if (compression == kBiRle8) {
    fields.pixels = EncodeRle8(width, height, Index);
  } else {
    // Up to 8 bits a pixel is an index into the palette set above; deeper pixels carry the colour
    // itself.
    fields.pixels = PackRows(width, height, bits, false, bits <= 8 ? Index : Colour);
  }
  return WriteBmp(fields);
}

ByteVector TopDown() {
  BmpFields fields;
  fields.width = 3;
  // A negative height marks rows stored from the top. PackRows takes the plain count of 2 instead,
  // and its fourth argument has to agree with the sign here.
  fields.height = -2;
  fields.pixels = PackRows(3, 2, 24, true, Colour);
  return WriteBmp(fields);
}

ByteVector Os2() {
  BmpFields fields;
  // The 12-byte info header is the old OS/2 form, which the loader has to tell apart by this size.
  fields.info_size = 12;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 8;
  fields.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  fields.pixels = PackRows(3, 2, 8, false, Index);
  return WriteBmp(fields);
}

ByteVector V5() {
  BmpFields fields;
  fields.info_size = 124;
  fields.width = 2;
  fields.height = 2;
  fields.bits = 32;
  // Compression 3 means the channels are given by masks; the fourth mask covers the alpha byte,
  // which Colour fills with 0xFF.
  fields.compression = 3;
  fields.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  fields.pixels = PackRows(2, 2, 32, false, Colour);
  return WriteBmp(fields);
}

// A 2 x 2 picture of 24 bits behind an 18-byte header. The packet byte 0x83 stands for a run of 3
// + 1 = 4 pixels, the whole picture; type 2 gets 2 * 2 * 3 = 12 raw bytes instead. Another type
// would get the header alone.
ByteVector Tga(std::uint8_t type) {
  ByteVector file(18, 0);
  file[2] = type;
  file[12] = 2;
  file[14] = 2;
  file[16] = 24;
  if (type == 10) file.insert(file.end(), {0x83, 0x10, 0x20, 0x30});  // one run of four
  if (type == 2) file.insert(file.end(), 12, 0x55);
  return file;
}

ByteVector Jpeg(JpegColours colours, bool progressive, int scans = 0, int restart_interval = 0) {
  JpegFields fields;
  fields.width = 16;
  fields.height = 16;
  fields.colours = colours;
  fields.progressive = progressive;
  fields.scans = scans;
  fields.restart_interval = restart_interval;
  fields.quality = 75;
  // Dividing by 4 gives flat 4 x 4 squares and keeps both coordinates within 0 to 3 over the 16
  // pixels, so no channel of Colour overflows.
  return WriteJpeg(fields, [](int x, int y) { return Colour(x / 4, y / 4); });
}

// A run that carries on into the next row, then a raw packet.
ByteVector TgaRunAcrossRows() {
  ByteVector file = Tga(10);
  // Drops the run Tga appended and keeps its header, whose height stays 2.
  file.resize(18);
  file[12] = 3;
  // Six pixels are due at 3 x 2. The 0x84 packet repeats its colour five times, three for the
  // first row and two into the second; the 0x00 packet holds the last pixel raw.
  file.insert(file.end(), {0x84, 0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60});
  return file;
}

std::vector<std::uint32_t> Palette() { return {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}; }
// Swaps the full alpha for 0x80, so that a loader which drops or misreads alpha meets something
// other than opaque pixels.
std::uint32_t Translucent(int x, int y) { return (Colour(x, y) & 0xFFFFFF) | 0x80000000u; }

// At the edge of the decode budget, in a few bytes: a header the loader must refuse or let
// through without allocating what it claims.
ByteVector BmpAtTheBudget(std::int32_t width, std::int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  // The same sixteen bytes follow whatever size is claimed. 16384 x 16384 claims 268,435,456
  // pixels, and one more column adds another 16,384.
  fields.pixels.resize(16, 0x40);
  return WriteBmp(fields);
}

ByteVector Masks565() {
  BmpFields fields;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 16;
  fields.compression = kBiBitfields;
  fields.masks = {0xF800, 0x07E0, 0x001F, 0};
  // The raw 16-bit values run from 0 to 0x1234 * 5 = 0x5B04, so they fit a pixel without being
  // cut.
  fields.pixels = PackRawRows(3, 2, 2, false, [](int x, int y) { return 0x1234u * (x + 3 * y); });
  return WriteBmp(fields);
}

// Bombs: a few bytes whose headers ask for far more than the file can fill, one of each format.
ByteVector GifFuzzerBomb() {
  return {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0xcb, 0x2c, 0x00, 0x07, 0x00, 0x0d,
          0xff, 0x49, 0x46, 0x38, 0x39, 0x61, 0x05, 0xcb, 0x2c, 0x00, 0x07, 0x00, 0x0d,
          0xff, 0xf7, 0xfe, 0xff, 0x52, 0x00, 0x00, 0xfe, 0xff, 0xff, 0xfe, 0x00};
}

// A screen at the decode budget around an image of one pixel.
ByteVector GifScreenAtTheBudget() {
  ByteVector file = {'G',  'I', 'F', '8', '9', 'a', 0x00, 0x40, 0xFF, 0x3F,
                     0x80, 0,   0,   0,   0,   0,   0xFF, 0xFF, 0xFF};
  file.insert(file.end(), {0x2C, 0x10, 0, 0x10, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B});
  return file;
}

ByteVector BmpRunLengthBomb() {
  BmpFields fields;
  fields.width = 16384;
  fields.height = 16384;
  fields.bits = 8;
  fields.compression = kBiRle8;
  fields.palette = {0x102030};
  // One run of sixteen pixels and the end-of-bitmap code, against the 268,435,456 pixels the
  // header claims.
  fields.pixels = {0x10, 0x00, 0x00, 0x01};
  return WriteBmp(fields);
}

// Overwrites in place and never grows the file: at plus the number of bytes must not pass its end,
// as std::copy checks nothing. The file is taken by value, so the caller's copy keeps its bytes.
ByteVector WithBytes(ByteVector file, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  return file;
}

// The frame's height and width, wherever the start-of-frame marker lies.
ByteVector JpegFrameBomb(ByteVector file) {
  // Starts behind the two-byte start-of-image marker. The bound keeps the last byte to be patched,
  // at + 8, inside the file.
  for (std::size_t at = 2; at + 9 < file.size(); ++at) {
    if (file[at] == 0xFF && (file[at + 1] == 0xC0 || file[at + 1] == 0xC2)) {
      // Two marker bytes, two of length and one of precision come before the height, hence 5. Both
      // sides become 0xFFDC, or 65500. Only the first match is patched.
      return WithBytes(file, at + 5, {0xFF, 0xDC, 0xFF, 0xDC});
    }
  }
  // With no baseline or progressive frame marker found, the file comes back unchanged.
  return file;
}

ByteVector TgaRunLengthBomb() {
  ByteVector file = Tga(10);
  // Removes the four-pixel run Tga added, so that the packets below follow the header directly.
  file.resize(18);
  file[12] = 0x00;
  file[13] = 0x40;  // 16384 x 16384
  file[14] = 0x00;
  file[15] = 0x40;
  // Each 0xFF packet repeats its colour 128 times, so the 64 of them give 8,192 pixels, half of
  // the first row.
  for (int i = 0; i < 64; ++i) file.insert(file.end(), {0xFF, 0x10, 0x20, 0x30});
  return file;
}

bool SaveWithSdl(const fs::path& path, bool jpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return false;
  for (int y = 0; y < 3; ++y) {
    // Rows are found through the pitch, because SDL may pad them beyond the 16 bytes that four
    // pixels take.
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) + y * surface->pitch);
    // In the second column the alpha drops from 0xFF to 0x80, so the PNG seed is not wholly
    // opaque.
    for (int x = 0; x < 4; ++x) row[x] = Colour(x, y) - (x == 1 ? 0x7F000000u : 0);
  }
  // The result is held until the surface is freed, so a failed save does not leak it; SDL_image
  // returns 0 on success.
  const int saved =
      jpeg ? IMG_SaveJPG(surface, path.c_str(), 80) : IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  return saved == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  // A folder that already exists is fine; a failure to create one throws.
  fs::create_directories(folder);
  // The whole corpus is built in memory before the first file is written. The names become file
  // names in one folder, so they must differ, also from the png and jpeg written last.
  const std::pair<const char*, ByteVector> files[] = {
      {"bmp24", Bmp(24, 3, 2)},
      {"bmp32", Bmp(32, 3, 2)},
      {"bmp16", Bmp(16, 3, 2)},
      {"bmp8", Bmp(8, 5, 3)},
      {"bmp4", Bmp(4, 5, 3)},
      {"bmp1", Bmp(1, 9, 2)},
      {"rle8", Bmp(8, 6, 3, kBiRle8)},
      {"topdown", TopDown()},
      {"os2", Os2()},
      {"v5", V5()},
      {"tga", Tga(2)},
      {"tga_rle", Tga(10)},
      {"tga_rle_rows", TgaRunAcrossRows()},
      {"jpeg_progressive", Jpeg(JpegColours::kRgb, true)},
      {"jpeg_many_scans", Jpeg(JpegColours::kRgb, true, 40)},
      {"jpeg_grey", Jpeg(JpegColours::kGrey, false)},
      {"jpeg_cmyk", Jpeg(JpegColours::kCmyk, false)},
      {"jpeg_cmyk_progressive", Jpeg(JpegColours::kCmyk, true)},
      {"jpeg_ycck", Jpeg(JpegColours::kYcck, false)},
      {"jpeg_restarts", Jpeg(JpegColours::kRgb, false, 0, 1)},
      {"jpeg_progressive_restarts", Jpeg(JpegColours::kRgb, true, 0, 1)},
      {"jpeg_cut_with_an_end_marker",
       [] {
         ByteVector file = Jpeg(JpegColours::kRgb, true);
         // Keeps three quarters of the progressive file, then closes it with an end-of-image
         // marker, so the loss shows up in the scan data and not as a missing end.
         file.resize(file.size() * 3 / 4);
         file.insert(file.end(), {0xFF, 0xD9});
         return file;
       }()},
      {"jpeg_scan_bomb", RepeatLastScan(Jpeg(JpegColours::kRgb, true), 150)},
      {"bmp_masks_565", Masks565()},
      {"bmp_budget_edge", BmpAtTheBudget(16384, 16384)},
      {"bmp_budget_over", BmpAtTheBudget(16385, 16384)},
      {"bmp_budget_side", BmpAtTheBudget(65535, -2)},
      {"tga_32_top_down", WriteTga(2, 32, 3, 2, 0x28, Translucent)},
      {"tga_16_right_to_left", WriteTga(2, 16, 3, 2, 0x10, Colour)},
      {"tga_mapped_rle", WriteTga(9, 8, 5, 3, 0x00, Index, Palette())},
      {"tga_grey_rle", WriteTga(11, 8, 5, 3, 0x20, Colour)},
      {"pbm_plain", WritePnm('1', 9, 2, 1, Colour)},
      {"pgm_plain", WritePnm('2', 3, 2, 255, Colour)},
      {"ppm_plain", WritePnm('3', 3, 2, 1000, Colour)},
      {"pbm_raw", WritePnm('4', 9, 2, 1, Colour)},
      {"pgm_raw_16", WritePnm('5', 3, 2, 65535, Colour)},
      {"ppm_raw", WritePnm('6', 3, 2, 255, Colour)},
      {"ppm_budget_over",
       ByteVector{'P', '6', ' ', '7', '0', '0', '0', '0', ' ', '1', ' ', '2', '5', '5', '\n'}},
      {"dds_argb32", WriteDds(DdsKind::kArgb32, 3, 2, Translucent, true)},
      {"dds_rgb24", WriteDds(DdsKind::kRgb24, 3, 2, Colour)},
      {"dds_rgb565", WriteDds(DdsKind::kRgb565, 3, 2, Colour)},
      {"dds_argb1555", WriteDds(DdsKind::kArgb1555, 3, 2, Colour)},
      {"dds_dxt1", WriteDds(DdsKind::kDxt1, 5, 6, Colour)},
      {"dds_dxt3", WriteDds(DdsKind::kDxt3, 8, 4, Translucent)},
      {"dds_dxt5", WriteDds(DdsKind::kDxt5, 4, 8, Translucent)},
      {"gif", WriteGif(5, 3, Palette(), Index)},
      {"gif_transparent_two_frames", WriteGif(5, 3, Palette(), Index, 2, 2)},
      {"webp_lossless", WriteWebp(5, 3, Translucent, true)},
      {"webp_lossy", WriteWebp(8, 8, Colour, false)},
      {"webp_animated", WriteWebp(4, 3, Colour, true, 2)},
      {"bomb_gif_fuzzer", GifFuzzerBomb()},
      {"bomb_gif_screen", GifScreenAtTheBudget()},
      {"bomb_bmp_rle", BmpRunLengthBomb()},
      {"bomb_tga_rle", TgaRunLengthBomb()},
      {"bomb_pgm_plain", {'P', '2', ' ', '1', '6', '3', '8',  '4', ' ', '1', '6', '3',
                          '8', '4', ' ', '2', '5', '5', '\n', '0', ' ', '0', '\n'}},
      // The lossless bitstream's 14-bit width and height, both 16383.
      {"bomb_webp_lossless",
       WithBytes(WriteWebp(5, 3, Colour, true), 21, {0xFF, 0xFF, 0xFF, 0x0F})},
      {"bomb_png", WithBytes(WritePng(4, 3, Colour), 16, {0, 0, 0x40, 0, 0, 0, 0x40, 0})},
      {"bomb_jpeg", JpegFrameBomb(Jpeg(JpegColours::kRgb, false))},
      {"bomb_dds", WithBytes(WriteDds(DdsKind::kDxt1, 4, 4, Colour), 12, {0, 0x40, 0, 0, 0, 0x40})},
  };
  for (const auto& [name, bytes] : files) WriteFile(folder / name, bytes);
  // If the PNG fails the JPEG is not tried; the seeds written above stay in the folder.
  if (!SaveWithSdl(folder / "png", false) || !SaveWithSdl(folder / "jpeg", true)) {
    std::fprintf(stderr, "%s: cannot write the PNG and JPEG seeds: %s\n", argv[0], SDL_GetError());
    return 1;
  }
  return 0;
}
