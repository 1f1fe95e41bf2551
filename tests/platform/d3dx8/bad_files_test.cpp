// Files the loader cannot take: each gives its own result and a reason that reads well after
// "cat.bmp: ", leaves no texture and no object behind, and allocates nothing the size of what a
// broken header claims.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/bmp_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

namespace fs = std::filesystem;

// HRESULT_FROM_WIN32 sets the failure bit and the Win32 facility around the code, so file not
// found (2) becomes 0x80070002 and end of file (38) becomes 0x80070026. The five results must stay
// distinct: a case passes only with its own cause, so a file cut short cannot pass as damaged
// data.
const HRESULT kMissing = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kUnreadable = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
const HRESULT kNotAPicture = D3DXERR_INVALIDDATA;
const HRESULT kTruncated = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kTooLarge = D3DERR_NOTAVAILABLE;

// One row of the table. Both the result and the reason are checked, as several causes share a
// result and only the words tell them apart.
struct BadFile {
  const char* name;
  std::function<void(const fs::path& file)> make;  // makes cat.bmp, or leaves it missing
  HRESULT result;
  std::vector<std::string> words;  // in the reason, in this order
};

// The lambda keeps its own copy of the bytes, since it runs long after this call has returned,
// once a test has a folder to write into.
std::function<void(const fs::path&)> Writes(ByteVector bytes) {
  return [bytes](const fs::path& file) { WriteFile(file, bytes); };
}

// Only sizes below 64 a side get real rows. Zero, negative-width and enormous sizes get four bytes
// of pixels, so the header can claim 100000 x 100000 without the test building the 30 GB that
// would take. A negative height means rows stored top down, so PackRows gets its absolute value
// and a flag.
ByteVector Bmp24(std::int32_t width, std::int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  if (width > 0 && width < 64 && height != 0 && height > -64 && height < 64) {
    fields.pixels = PackRows(width, height < 0 ? -height : height, 24, height < 0,
                             [](int, int) { return 0xFF808080u; });
  } else {
    fields.pixels.resize(4, 0);
  }
  return WriteBmp(fields);
}

// Works on a copy, so the caller's bytes stay whole. A size above the current one would pad with
// zeros instead of cutting.
ByteVector Cut(ByteVector bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The 54 header bytes and four pixel bytes from Bmp24 make 58; two zeros bring the file to the 60
// that its case is named for.
ByteVector Huge() {
  ByteVector file = Bmp24(100000, 100000);
  file.resize(60, 0);
  return file;
}

// The header sends the reader to byte 1000 of a file that holds only its headers and four pixel
// bytes.
ByteVector OffsetPastTheEnd() {
  BmpFields fields;
  fields.pixel_offset = 1000;
  fields.pixels.resize(4, 0);
  return WriteBmp(fields);
}

// Text whose first bytes pass for a true-colour TGA's type and depth.
const char kTgaLikeText[] = "#\0\x02 hello world! This is only text.\n";

ByteVector Text() {
  const std::string text = "This is not a picture.\nJust two lines of text.\n";
  return ByteVector(text.begin(), text.end());
}

// A TGA header, field by field: 24 bits a pixel, bottom row first.
ByteVector TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height) {
  ByteVector file(18, 0);
  // Byte 2 is the image type: 1 is colour-mapped, 2 uncompressed true colour, 10 run-length true
  // colour. Sizes follow low byte first, so 4096 is stored as 0x00, 0x10. The descriptor in byte
  // 17 stays 0, which puts the bottom row first.
  file[2] = type;
  file[12] = static_cast<std::uint8_t>(width);
  file[13] = static_cast<std::uint8_t>(width >> 8);
  file[14] = static_cast<std::uint8_t>(height);
  file[15] = static_cast<std::uint8_t>(height >> 8);
  file[16] = 24;
  return file;
}

ByteVector Then(ByteVector file, const ByteVector& more) {
  file.insert(file.end(), more.begin(), more.end());
  return file;
}

// Written by SDL_image: a 16 x 16 picture of noise, so its pixel data spans many bytes.
ByteVector Png() {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return {};
  auto* texels = static_cast<std::uint32_t*>(surface->pixels);
  // The product wraps in unsigned arithmetic and the shift leaves its top 24 bits as colour under
  // a full alpha. One running index covers the surface because 16 pixels of four bytes fill a row
  // with no padding.
  for (int i = 0; i < 16 * 16; ++i) texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  SDL_RWops* out = SDL_RWFromFile("noise.png", "wb");
  // The last argument makes SDL_image close the stream, which flushes noise.png before it is read
  // back below.
  IMG_SavePNG_RW(surface, out, 1);
  SDL_FreeSurface(surface);
  std::ifstream in("noise.png", std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// An OS/2 2.x bitmap of one bit a pixel, Huffman 1D coded (compression 3 in its 64-byte header),
// as the widely used bitmap test suites have one; its bytes read as pixels would be noise.
ByteVector Os2Huffman() {
  BmpFields fields;
  // The header size decides what compression 3 means: Huffman 1D in this 64-byte OS/2 header, but
  // bit fields in a Windows one.
  fields.info_size = 64;
  fields.width = 16;
  fields.height = 8;
  fields.bits = 1;
  fields.compression = 3;
  fields.palette = {0x000000, 0xFFFFFF};
  fields.pixels = {0x00, 0x35, 0x9A, 0xC0, 0x01, 0x77, 0x12, 0x80, 0x00, 0x01};
  return WriteBmp(fields);
}

ByteVector WindowsCompression(std::uint32_t code) {
  BmpFields fields;
  fields.width = 4;
  fields.height = 4;
  fields.compression = code;
  // 64 bytes cover 4 x 4 pixels even at 32 bits each, so the file cannot be refused for being
  // short; only the compression code is left.
  fields.pixels.resize(64, 0x5A);
  return WriteBmp(fields);
}

// The TGA counts follow from the packets. 0x83 announces a run of 4 but one colour byte follows,
// so 0 of 4 pixels are done; 0x01 announces two raw pixels, six bytes, and five follow; 0xFF and
// 0x80 are runs of 128 and 1, hence 129 of 4096 x 4096. Uncompressed, 18 + 64 = 82 bytes stand
// against 18 + 4096 x 4096 x 3 = 50331666. Cases that need Png() call it inside their lambda, so
// noise.png is written only when that test runs.
std::vector<BadFile> BadFiles() {
  return {
      {"Missing", [](const fs::path&) {}, kMissing, {"no such file in /"}},
      {"Empty", Writes({}), kNotAPicture, {"not a picture", "empty"}},
      {"Truncated",
       Writes(Cut(Bmp24(16, 16), 54 + 16 * 48 - 1)),
       kTruncated,
       {"ends before its pixels do", "truncated"}},
      {"CutInHeader", Writes(Cut(Bmp24(4, 4), 30)), kTruncated, {"ends before", "header"}},
      {"WidthZero", Writes(Bmp24(0, 4)), kNotAPicture, {"not a picture", "0 pixels wide"}},
      {"WidthNegative", Writes(Bmp24(-4, 4)), kNotAPicture, {"not a picture", "-4 pixels wide"}},
      {"HeightZero", Writes(Bmp24(4, 0)), kNotAPicture, {"not a picture", "0 rows high"}},
      {"HugeIn60Bytes",
       Writes(Huge()),
       kTooLarge,
       {"too large: 100000 x 100000 pixels", "beyond the decode budget"}},
      {"HugeWidth", Writes(Bmp24(100000, 20)), kTooLarge, {"too large: 100000 x 20 pixels"}},
      {"HugeTopDown", Writes(Bmp24(20, -100000)), kTooLarge, {"too large: 20 x 100000 pixels"}},
      {"OffsetPastTheEnd",
       Writes(OffsetPastTheEnd()),
       kTruncated,
       {"ends before its pixels do", "byte 1000"}},
      {"Directory",
       [](const fs::path& file) { fs::create_directory(file); },
       kUnreadable,
       {"is a directory"}},
      {"Pipe",
       [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       kUnreadable,
       {"cannot be read (not a regular file)"}},
      {"Text", Writes(Text()), kNotAPicture, {"not a picture this program can read ("}},
      {"TextThatLooksLikeATga",
       Writes(ByteVector(kTgaLikeText, kTgaLikeText + sizeof kTgaLikeText - 1)),
       kNotAPicture,
       {"not a picture"}},
      {"TgaRunWithoutItsPixel",
       Writes(Then(TgaHeader(10, 2, 2), {0x83, 0x10})),
       kTruncated,
       {"ends before its pixels do", "inside a packet, after 0 of 4 pixels"}},
      {"TgaRawPacketCutShort",
       Writes(Then(TgaHeader(10, 2, 2), {0x01, 1, 2, 3, 4, 5})),
       kTruncated,
       {"ends before its pixels do", "inside a packet"}},
      {"TgaRunsStopEarly",
       Writes(Then(TgaHeader(10, 4096, 4096), {0xFF, 1, 2, 3, 0x80, 4, 5, 6})),
       kTruncated,
       {"ends before its pixels do", "stops after 129 of 16777216 pixels"}},
      {"TgaUncompressedCutShort",
       Writes(Then(TgaHeader(2, 4096, 4096), ByteVector(64, 0x7F))),
       kTruncated,
       {"ends before its pixels do", "82 of 50331666 bytes"}},
      {"TgaColourMapCutShort",
       Writes(Then(
           [] {
             ByteVector file = TgaHeader(1, 2, 2);
             // Byte 1 declares a colour map. Header and map need 18 + 16 x 3 = 66 bytes, and the
             // 20 bytes appended make only 38, so the file ends inside the map, before any pixel.
             file[1] = 1;
             file[5] = 16;  // sixteen entries of three bytes
             file[7] = 24;
             file[16] = 8;
             return file;
           }(),
           ByteVector(20, 0))),
       kTruncated,
       {"ends before its pixels do", "38 of 66 bytes"}},
      {"PngCutInItsPixelData",
       [](const fs::path& file) {
         const ByteVector png = Png();
         WriteFile(file, Cut(png, png.size() / 2));
       },
       kTruncated,
       {"ends before its pixels do", "IDAT chunk would end at byte"}},
      {"PngChunkOfImpossibleLength",
       [](const fs::path& file) {
         ByteVector png = Png();
         // The signature takes 8 bytes and the IHDR chunk 25, so byte 33 is the high byte of the
         // next length. 0x80 there makes it at least 2^31, one more than PNG's largest.
         png[33] = 0x80;  // the length of the chunk after the header
         WriteFile(file, png);
       },
       kNotAPicture,
       {"not a picture", "longer than PNG files allow"}},
      {"PngDamagedPixelData",
       [](const fs::path& file) {
         ByteVector png = Png();
         // The closing IEND chunk takes 12 bytes and the IDAT chunk's CRC the 4 before it, so this
         // lands in the Adler-32 that ends the zlib stream. The pixels themselves still inflate;
         // only the final check fails.
         png[png.size() - 12 - 6] ^= 0xFF;  // the pixel data's own checksum, at its end
         WriteFile(file, png);
       },
       kNotAPicture,
       {"not a picture", "damaged PNG; libpng says \"IDAT: incorrect data check\""}},
      {"PngOfLittleDataForItsRows",
       [](const fs::path& file) {
         ByteVector png = Png();
         // Bytes 16 to 19 hold the width, high byte first, so 0x40 in byte 18 adds 16384 to 16.
         // Each row then needs a filter byte and 16400 x 4 more: 65601 x 16 = 1049616 bytes.
         png[18] = 0x40;  // 16400 x 16 pixels declared over the data of 16 x 16
         WriteFile(file, png);
       },
       kTruncated,
       {"ends before its pixels do", "cannot hold 1049616 bytes of rows"}},
      {"PngCutInAChunkHeader",
       [](const fs::path& file) { WriteFile(file, Cut(Png(), 8 + 25 + 5)); },
       kTruncated,
       {"ends before its pixels do", "inside the header of a chunk"}},
      {"Os2HuffmanBitmap",
       Writes(Os2Huffman()),
       kNotAPicture,
       {"not a picture", "compressed with Huffman 1D"}},
      {"JpegInABitmap", Writes(WindowsCompression(4)), kNotAPicture, {"compressed with JPEG"}},
      {"UnknownCompression", Writes(WindowsCompression(9)), kNotAPicture, {"with code 9"}},
      {"TextBeginningWithBm",
       Writes(Then({'B', 'M', 'W'}, Text())),
       kNotAPicture,
       {"not a picture", "none of BMP, PNG"}},
      {"PngSignatureThenText",
       [](const fs::path& file) { WriteFile(file, Then(Cut(Png(), 8), Text())); },
       kNotAPicture,
       {"not a picture", "PNG signature followed by no PNG header"}},
      {"BadSignatureLookalike",
       Writes({'B', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       kNotAPicture,
       {"not a picture"}},
  };
}

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class BadFileTest : public LoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, RefusedWithItsOwnResultAndReason) {
  // An ASSERT that fails inside a maker leaves only that lambda: the failure is recorded, but the
  // load below still runs.
  GetParam().make(folder_ / "cat.bmp");
  ExpectRefusedCheaply(GetParam().result, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Causes, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& param) {
                           // GoogleTest puts this name into the test's own, so names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

// Its size reads as 0, yet it has contents: it is not an empty picture.
TEST_F(LoaderTest, AFileOfProcIsNotCalledEmpty) {
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("/proc/self/status", &texture);
  // Not kNotAPicture, which a truly empty file gets.
  EXPECT_EQ(hr, kUnreadable);
  EXPECT_EQ(ErrorString(hr), "cannot be read (not a regular file with contents)");
}

TEST_F(LoaderTest, AMissingFileNamesTheFolderItWasLookedFor) {
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  ASSERT_EQ(hr, kMissing);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The table's Missing case checks only the start of this reason; here the whole folder must
  // match the current directory.
  EXPECT_EQ(ErrorString(hr), std::string("no such file in ") + cwd);
}

TEST_F(LoaderTest, AnUnreadableFileSaysWhy) {
  // Root can open a file whatever its mode, so the load would succeed and the test would fail for
  // no good reason.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // A valid picture, written before its permissions go, leaves the permissions as the only cause
  // for refusal.
  WriteFile(folder_ / "cat.bmp", Bmp24(2, 2));
  fs::permissions(folder_ / "cat.bmp", fs::perms::none);
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  EXPECT_EQ(hr, kUnreadable);
  EXPECT_EQ(ErrorString(hr), "cannot be read (Permission denied)");
}

// The budget is the loader's own, whatever the device takes: a small device scales instead.
TEST_F(LoaderTest, TheDecodeBudgetIsTheSameOnEveryDevice) {
  seams::AdapterProfile profile;
  profile.max_texture_size = 64;
  UseDevice(profile);
  // 65536 x 2 is only 131072 pixels, far under the budget's 268435456, so the side limit alone
  // refuses it, by one pixel. The file holds just four pixel bytes, so the size must also be
  // judged before the missing pixels are.
  WriteFile(folder_ / "cat.bmp", Bmp24(65536, 2));
  IDirect3DTexture8* texture = nullptr;
  const HRESULT hr = LoadAsTheProgramDoes("cat.bmp", &texture);
  EXPECT_EQ(hr, kTooLarge);
  EXPECT_EQ(ErrorString(hr),
            "too large: 65536 x 2 pixels, beyond the decode budget of 268 megapixels (16384 x "
            "16384) and 65535 pixels a side");
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
