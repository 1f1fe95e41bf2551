// The table of formats: each row complete, each file found by its contents as its own row, and a
// format that has no decoder on this system refused in one line of its own, never handed to
// another format's reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx8/picture_formats.h"
#include "tests/platform/d3dx8/support/loader_fixture.h"
#include "tests/support/picture_files.h"

namespace quorvale::d3dx8::testing {
namespace {

// The value must stay at or below 255: at 256 the multiplication would carry into the next channel
// and the texel would no longer be grey.
std::uint32_t Grey(int x, int y) {
  return 0xFF000000u | 0x010101u * static_cast<std::uint32_t>(x * 40 + y);
}
std::uint32_t Index(int x, int y) { return static_cast<std::uint32_t>(x + y) % 2; }

TEST(PictureFormatsTest, EveryRowHasANameASniffACheckAndOneDecoder) {
  for (const PictureFormat& format : PictureFormats()) {
    SCOPED_TRACE(format.name);
    // rfind with position 0 can match only at the start, so this is a prefix test. Names carry
    // their article because refusals begin with them.
    EXPECT_EQ(std::string(format.name).rfind("a ", 0), 0u);
    EXPECT_NE(format.sniff, nullptr);
    EXPECT_NE(format.check_header, nullptr);
    // The two comparisons differ only when exactly one pointer is null, so a row with both
    // decoders fails just as a row with none does.
    EXPECT_NE(format.ours == nullptr, format.system == nullptr);
  }
}

TEST(PictureFormatsTest, EachFileIsFoundAsItsOwnFormat) {
  BmpFields bmp;
  bmp.pixels = {1, 2, 3, 0};
  // Each first member must equal the table's name for the format. TGA has no signature at its
  // start, so its sniff has to recognise it by other fields.
  const std::vector<std::pair<std::string, ByteVector>> files = {
      {"a bitmap", WriteBmp(bmp)},
      {"a PNG picture", WritePng(3, 2, Grey)},
      {"a JPEG picture", WriteJpeg(JpegFields{}, Grey)},
      {"a GIF picture", WriteGif(3, 2, {0, 0xFFFFFF}, Index)},
      {"a WebP picture", WriteWebp(3, 2, Grey, true)},
      {"a TGA picture", WriteTga(2, 24, 3, 2, 0, Grey)},
      {"a Netpbm picture", WritePnm('6', 3, 2, 255, Grey)},
      {"a DDS surface", WriteDds(DdsKind::kArgb32, 3, 2, Grey)},
  };
  for (const auto& [name, file] : files) {
    const PictureFormat* format = nullptr;
    const LoadStatus status = CheckPictureHeader(file, format);
    EXPECT_TRUE(status.ok()) << name << ": " << status.reason;
    ASSERT_NE(format, nullptr) << name;
    EXPECT_EQ(std::string(format->name), name);
  }
}

class FormatWithoutADecoderTest : public LoaderTest {};

TEST_F(FormatWithoutADecoderTest, IsRefusedInItsOwnName) {
  // Sniff and header check both accept anything, which leaves the two null decoders as the only
  // cause of refusal.
  const PictureFormat none{"a picture of no decoder", [](Bytes) { return true; },
                           [](Bytes) { return Loaded(); }, nullptr, nullptr};
  PictureSink sink(*device_, TextureRequest{}, TextureLimits{}, nullptr);
  // The contents are a bitmap, so a fall-through to the bitmap reader would change the reason
  // checked below.
  const ByteVector bmp = WriteBmp(BmpFields{});
  const LoadStatus status = DecodeWithFormat(none, bmp, sink);
  EXPECT_EQ(status.result, D3DXERR_INVALIDDATA);
  EXPECT_EQ(status.reason, "a picture of no decoder, and this system has no decoder for it");
  EXPECT_EQ(sink.TakeTexture(), nullptr);
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
