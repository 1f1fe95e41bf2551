// The walk over a JPEG's scans against libjpeg itself: for every cut of each file's compressed
// data, with an end marker after it, the walk refuses exactly the files in which libjpeg runs out
// of data, and passes exactly the ones it shows whole.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "platform/d3dx8/jpeg_extent.h"
#include "tests/support/jpeg_writer.h"

namespace quorvale::d3dx8::testing {
namespace {

using quorvale::testing::JpegBytes;
using quorvale::testing::JpegColours;
using quorvale::testing::JpegFields;
using quorvale::testing::WriteJpeg;

// What libjpeg makes of a file, decoded whole at full scale; the first of its warnings that
// matter ends the decoding.
enum class LibjpegSays { kShown, kDataStopsAtAMarker, kFileEnds, kRefinesTwice, kFails };

struct Decoding {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf escape{};
  LibjpegSays said = LibjpegSays::kShown;

  static Decoding& Of(j_common_ptr common) { return *static_cast<Decoding*>(common->client_data); }
  [[noreturn]] static void End(j_common_ptr common, LibjpegSays said) {
    Of(common).said = said;
    std::longjmp(Of(common).escape, 1);
  }
  static void Warn(j_common_ptr common, int level) {
    if (level >= 0) return;
    const int code = common->err->msg_code;
    if (code == JWRN_HIT_MARKER) End(common, LibjpegSays::kDataStopsAtAMarker);
    if (code == JWRN_JPEG_EOF) End(common, LibjpegSays::kFileEnds);
    if (code == JWRN_BOGUS_PROGRESSION) End(common, LibjpegSays::kRefinesTwice);
  }
};

// Only plain data lives between setjmp and the jumps back to it.
void DecodeAll(Decoding& decoding, const JpegBytes& file) {
  jpeg_decompress_struct& info = decoding.info;
  if (setjmp(decoding.escape) != 0) return;
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  // From libjpeg's own pool, so that a jump out of the loop leaks nothing.
  const JSAMPARRAY rows = (*info.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
      info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
}

LibjpegSays AskLibjpeg(const JpegBytes& file) {
  Decoding decoding;
  decoding.info.err = jpeg_std_error(&decoding.errors);
  decoding.errors.error_exit = [](j_common_ptr common) {
    Decoding::End(common, LibjpegSays::kFails);
  };
  decoding.errors.emit_message = Decoding::Warn;
  jpeg_create_decompress(&decoding.info);
  decoding.info.client_data = &decoding;
  DecodeAll(decoding, file);
  jpeg_destroy_decompress(&decoding.info);
  return decoding.said;
}

// Detail in every block, with flat stretches that progressive files code as runs of empty bands.
std::uint32_t Detail(int x, int y) {
  const auto level = [](int v) { return static_cast<std::uint32_t>(v & 0xFF); };
  const int flat = (x / 16 + y / 16) % 3 == 0;
  return 0xFF000000u | level(flat ? 90 : x * 37 + y * 11) << 16 |
         level(flat ? 140 : (x ^ y) * 9) << 8 | level(flat ? 200 : x * y);
}

// Only the highest frequency besides the mean: each block codes runs of more than 16 zeros.
std::uint32_t FineChecker(int x, int y) {
  return (x + y) % 2 == 0 ? 0xFF000000u | 0x101010u * static_cast<std::uint32_t>(x % 8)
                          : 0xFFF0E0D0u;
}

struct WalkCase {
  const char* name;
  JpegFields fields;
  std::uint32_t (*colour)(int, int) = Detail;
};

// Quality 90 unless said; the fields in the order JpegFields declares them.
const WalkCase kWalkCases[] = {
    {"Baseline", {.width = 24, .height = 16, .quality = 90}},
    {"BaselineSubsampledOddSize", {.width = 23, .height = 17, .quality = 90, .subsampled = true}},
    {"BaselineGrey", {.width = 19, .height = 13, .colours = JpegColours::kGrey, .quality = 90}},
    {"BaselineCmyk", {.width = 16, .height = 16, .colours = JpegColours::kCmyk, .quality = 90}},
    {"BaselineRestarts",
     {.width = 40, .height = 24, .quality = 90, .subsampled = true, .restart_interval = 1}},
    {"Progressive",
     {.width = 37, .height = 21, .progressive = true, .quality = 90, .subsampled = true}},
    {"ProgressiveGrey",
     {.width = 33, .height = 9, .colours = JpegColours::kGrey, .progressive = true, .quality = 90}},
    {"ProgressiveBands",
     {.width = 24, .height = 16, .progressive = true, .quality = 90, .scans = 7}},
    {"ProgressiveRestarts",
     {.width = 48,
      .height = 32,
      .progressive = true,
      .quality = 90,
      .subsampled = true,
      .restart_interval = 2}},
    {"ProgressiveLongRuns",
     {.width = 96, .height = 64, .progressive = true, .quality = 50, .subsampled = true}},
    {"BaselineZeroRuns", {.width = 16, .height = 16, .quality = 100}, FineChecker},
    {"ProgressiveZeroRuns",
     {.width = 16, .height = 16, .progressive = true, .quality = 100},
     FineChecker},
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

std::size_t FirstScan(const JpegBytes& file) {
  for (std::size_t at = 2; at + 1 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == 0xDA) return at;
  }
  return file.size();
}

class JpegExtentTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(JpegExtentTest, RefusesEveryCutLibjpegRunsOutOnAndNoneItShows) {
  const JpegBytes whole = WriteJpeg(GetParam().fields, GetParam().colour);
  ASSERT_EQ(AskLibjpeg(whole), LibjpegSays::kShown);
  const std::size_t end = whole.size() - 2;  // the end marker
  int refused = 0;
  int shown = 0;
  for (std::size_t cut = FirstScan(whole); cut <= end; ++cut) {
    JpegBytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    file.insert(file.end(), {0xFF, 0xD9});
    const LibjpegSays libjpeg = AskLibjpeg(file);
    const LoadStatus walk = CheckJpegExtent(file);
    if (libjpeg == LibjpegSays::kDataStopsAtAMarker) {
      EXPECT_EQ(walk.result, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)) << "cut at " << cut;
      EXPECT_EQ(walk.reason, "ends before its pixels do (its compressed data stops early)");
      ++refused;
    } else if (libjpeg == LibjpegSays::kShown) {
      EXPECT_TRUE(walk.ok()) << "cut at " << cut << ": " << walk.reason;
      ++shown;
    }
  }
  // Both kinds of cut were met, so the comparison above compared something.
  EXPECT_GT(refused, 0);
  EXPECT_GT(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegExtentTest, ::testing::ValuesIn(kWalkCases),
                         [](const ::testing::TestParamInfo<WalkCase>& param) {
                           return std::string(param.param.name);
                         });

JpegBytes WithHeight(JpegBytes file, int height) {
  for (std::size_t at = 2; at + 4 < file.size(); ++at) {
    if (file[at] == 0xFF && (file[at + 1] == 0xC0 || file[at + 1] == 0xC2)) {
      file[at + 5] = static_cast<std::uint8_t>(height >> 8);
      file[at + 6] = static_cast<std::uint8_t>(height);
      return file;
    }
  }
  return {};
}

JpegBytes BeforeTheEnd(JpegBytes file, const JpegBytes& extra) {
  file.insert(file.end() - 2, extra.begin(), extra.end());
  return file;
}

TEST(JpegExtentEditsTest, FindsWhatLibjpegFindsInEditedFiles) {
  const JpegBytes baseline = WriteJpeg({.width = 24, .height = 16, .quality = 90}, Detail);
  const JpegBytes progressive =
      WriteJpeg({.width = 24, .height = 16, .progressive = true, .quality = 90}, Detail);
  JpegBytes trailing = baseline;
  trailing.insert(trailing.end(), {'t', 'a', 'i', 'l', 0xFF, 0xD8});
  const struct {
    const char* name;
    JpegBytes file;
    LibjpegSays libjpeg;
    HRESULT walk;
  } cases[] = {
      {"TallerThanItsData", WithHeight(baseline, 4096), LibjpegSays::kDataStopsAtAMarker,
       HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
      {"ProgressiveTallerThanItsData", WithHeight(progressive, 4096),
       LibjpegSays::kDataStopsAtAMarker, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
      {"BytesAfterTheEnd", trailing, LibjpegSays::kShown, S_OK},
      {"BytesBeforeTheEnd", BeforeTheEnd(baseline, {1, 2, 3}), LibjpegSays::kShown, S_OK},
      {"RepeatedRefinement", quorvale::testing::RepeatLastScan(progressive, 1),
       LibjpegSays::kRefinesTwice, D3DXERR_INVALIDDATA},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AskLibjpeg(c.file), c.libjpeg) << c.name;
    const LoadStatus walk = CheckJpegExtent(c.file);
    EXPECT_EQ(walk.result, c.walk) << c.name << ": " << walk.reason;
  }
}

}  // namespace
}  // namespace quorvale::d3dx8::testing
