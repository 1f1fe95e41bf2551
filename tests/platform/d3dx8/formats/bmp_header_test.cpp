// The bitmap header is parsed and checked before the decoder sees the file: each fault gives its
// own result and reason, and the fields of a good header come out as stored.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/d3dx8/formats/bmp_header.h"
#include "tests/support/bmp_writer.h"

namespace quorvale::d3dx8 {
namespace {

using quorvale::testing::BmpFields;
using quorvale::testing::ByteVector;
using quorvale::testing::WriteBmp;

// Builds bitmaps in memory, most with one property bent, and passes them to ParseBmpHeader to
// check the result, the reason or the parsed fields. Small builders supply the files: one gives
// pixel data that matches the size, others put in a size, an offset or a header length that does
// not fit the data, or cut the end off. The parameterised suite takes one fault at a time, and the
// single tests cover the limits, the order of the checks and the good headers.
BmpFields Valid24(std::int32_t width, std::int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  const auto rows = static_cast<std::size_t>(height < 0 ? -height : height);
  // Rows are padded to a multiple of four bytes: a width of 1 gives (3 + 3) / 4 * 4 = 4, and a
  // width of 3 gives 9 bytes padded to 12.
  fields.pixels.resize((static_cast<std::size_t>(width) * 3 + 3) / 4 * 4 * rows, 0);
  return fields;
}

struct HeaderFault {
  const char* name;
  ByteVector file;
  HRESULT result;
  const char* words;
};

std::string Named(const ::testing::TestParamInfo<HeaderFault>& info) { return info.param.name; }

// Stores 8 bytes of pixels whatever size is declared, so huge or impossible sizes can be tried
// without allocating for them.
ByteVector WithSize(std::int32_t width, std::int32_t height) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.pixels.resize(8, 0);
  return WriteBmp(fields);
}

ByteVector Cut(ByteVector file, std::size_t size) {
  file.resize(size);
  return file;
}

// The 1 x 1 file is 14 + 40 + 4 = 58 bytes long, so an offset of 58 points just past its last
// byte.
ByteVector WithOffset(std::uint32_t offset) {
  BmpFields fields = Valid24(1, 1);
  fields.pixel_offset = offset;
  return WriteBmp(fields);
}

ByteVector WithInfoSize(std::uint32_t size) {
  ByteVector file = WriteBmp(Valid24(1, 1));
  // Byte 14 is the low byte of the little-endian header length. The other three stay zero from the
  // original 40, so this works for sizes below 256.
  file[14] = static_cast<std::uint8_t>(size);
  return file;
}

void PrintTo(const HeaderFault& fault, std::ostream* out) { *out << fault.name; }

class BmpHeaderFaultTest : public ::testing::TestWithParam<HeaderFault> {};

TEST_P(BmpHeaderFaultTest, RefusesWithItsOwnResultAndReason) {
  BmpHeader header;
  const LoadStatus status = ParseBmpHeader(GetParam().file, header);
  EXPECT_EQ(status.result, GetParam().result);
  EXPECT_NE(status.reason.find(GetParam().words), std::string::npos) << status.reason;
}

// The three results split the faults into fields no bitmap may hold, files shorter than their
// header promises, and sizes over the decode budget.
const HRESULT kInvalidData = D3DXERR_INVALIDDATA;
const HRESULT kEndOfFile = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
const HRESULT kTooLarge = D3DERR_NOTAVAILABLE;

// RowsCut has 4 rows of 12 bytes behind 54 bytes of headers, 102 in all, and loses the last one.
// HeightIntMin is refused as invalid because its magnitude does not fit 32 signed bits, while
// -70000 is a plain top-down height and is reported as 70000 rows.
INSTANTIATE_TEST_SUITE_P(
    Faults, BmpHeaderFaultTest,
    ::testing::Values(
        HeaderFault{"BadSignature", ByteVector{'M', 'B', 0, 0, 0, 0}, kInvalidData, "signature"},
        HeaderFault{"CutInFileHeader", Cut(WriteBmp(Valid24(1, 1)), 10), kEndOfFile, "header"},
        HeaderFault{"CutInInfoHeader", Cut(WriteBmp(Valid24(1, 1)), 40), kEndOfFile, "header"},
        HeaderFault{"UnknownInfoSize", WithInfoSize(8), kInvalidData, "unknown kind"},
        HeaderFault{"WidthZero", WithSize(0, 1), kInvalidData, "0 pixels wide"},
        HeaderFault{"WidthNegative", WithSize(-3, 1), kInvalidData, "-3 pixels wide"},
        HeaderFault{"HeightZero", WithSize(1, 0), kInvalidData, "0 rows high"},
        HeaderFault{"HeightIntMin", WithSize(1, INT_MIN), kInvalidData, "rows high"},
        HeaderFault{"WidthAboveBudget", WithSize(65536, 1), kTooLarge, "65536 x 1 pixels"},
        HeaderFault{"HeightAboveBudget", WithSize(1, 65536), kTooLarge, "1 x 65536 pixels"},
        HeaderFault{"TopDownHeightAboveBudget", WithSize(1, -70000), kTooLarge, "1 x 70000"},
        HeaderFault{"PixelsAboveBudget", WithSize(16385, 16384), kTooLarge, "16385 x 16384"},
        HeaderFault{"HugeBoth", WithSize(100000, 100000), kTooLarge, "decode budget of 268"},
        HeaderFault{"OffsetPastEnd", WithOffset(5000), kEndOfFile, "start at byte 5000"},
        HeaderFault{"OffsetAtEnd", WithOffset(58), kEndOfFile, "of a 58-byte file"},
        HeaderFault{"RowsCut", Cut(WriteBmp(Valid24(4, 4)), 54 + 47), kEndOfFile, "101 of 102"}),
    Named);

TEST(BmpHeaderTest, SizeChecksComeBeforeExtentChecks) {
  // A header that asks for too much in a file far too short reports the size, not the length.
  ByteVector file = Cut(WithSize(100000, 20), 60);
  BmpHeader header;
  // 100000 x 20 is only two million pixels, so it is the limit on a side that refuses it.
  EXPECT_EQ(ParseBmpHeader(file, header).result, kTooLarge);
}

// The budget is the decoder's, not the device's: up to it a header passes, and only the file's
// length can then refuse it.
TEST(BmpHeaderTest, TheDecodeBudgetCountsPixelsAndSides) {
  BmpHeader header;
  EXPECT_TRUE(ParseBmpHeader(WriteBmp(Valid24(65535, 1)), header).ok());
  // 16384 x 16384 is 268435456 pixels, exactly the budget, so the size passes and the missing rows
  // are reported. One more column exceeds it. With the longest side, 65535 x 4096 stays 4096
  // pixels below the budget and one more row goes over.
  EXPECT_EQ(ParseBmpHeader(WithSize(16384, 16384), header).result, kEndOfFile);
  EXPECT_EQ(ParseBmpHeader(WithSize(16385, 16384), header).result, kTooLarge);
  EXPECT_EQ(ParseBmpHeader(WithSize(65535, 4096), header).result, kEndOfFile);
  EXPECT_EQ(ParseBmpHeader(WithSize(65535, 4097), header).result, kTooLarge);
}

TEST(BmpHeaderTest, ReadsAWindowsHeader) {
  BmpFields fields = Valid24(3, -2);
  BmpHeader header;
  ASSERT_TRUE(ParseBmpHeader(WriteBmp(fields), header).ok());
  EXPECT_EQ(header.width, 3);
  EXPECT_EQ(header.height, -2);
  EXPECT_TRUE(header.top_down());
  EXPECT_EQ(header.rows(), 2u);
  EXPECT_EQ(header.bits_per_pixel, 24u);
  EXPECT_EQ(header.info_size, 40u);
  EXPECT_EQ(header.pixel_offset, 54u);
}

TEST(BmpHeaderTest, ReadsAnOs2CoreHeader) {
  BmpFields fields;
  fields.info_size = 12;
  fields.width = 2;
  fields.height = 3;
  fields.bits = 8;
  fields.palette = {0x112233, 0x445566};
  fields.pixels.resize(12, 0);
  BmpHeader header;
  ASSERT_TRUE(ParseBmpHeader(WriteBmp(fields), header).ok());
  EXPECT_EQ(header.width, 2);
  EXPECT_EQ(header.height, 3);
  EXPECT_FALSE(header.top_down());
  EXPECT_EQ(header.bits_per_pixel, 8u);
  // Palette entries behind a core header take three bytes, not four, so the two colours put the
  // pixels at byte 32.
  EXPECT_EQ(header.pixel_offset, 14u + 12u + 2u * 3u);
}

TEST(BmpHeaderTest, RowsAreNotCheckedForCompressedPixels) {
  // Run-length data has no length to know in advance; the decoder finds its end.
  BmpFields fields;
  fields.width = 100;
  fields.height = 100;
  fields.bits = 8;
  fields.compression = testing::kBiRle8;
  fields.palette = {0};
  // These two bytes are the end-of-bitmap code. Uncompressed, the same size would need 10000
  // bytes.
  fields.pixels = {0, 1};
  BmpHeader header;
  EXPECT_TRUE(ParseBmpHeader(WriteBmp(fields), header).ok());
}

TEST(BmpHeaderTest, PaddedRowsMustAllBeThere) {
  // 1-bit rows of 33 texels take 5 bytes, padded to 8.
  BmpFields fields;
  fields.width = 33;
  fields.height = 2;
  fields.bits = 1;
  fields.palette = {0, 0xFFFFFF};
  fields.pixels.resize(16, 0);
  BmpHeader header;
  EXPECT_TRUE(ParseBmpHeader(WriteBmp(fields), header).ok());
  // The byte removed is only padding and holds no texel, yet the file must still be refused.
  fields.pixels.resize(15);
  EXPECT_EQ(ParseBmpHeader(WriteBmp(fields), header).result, kEndOfFile);
}

}  // namespace
}  // namespace quorvale::d3dx8
