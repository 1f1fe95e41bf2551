// A small JPEG writer for the loader's tests, over libjpeg's compressor: baseline, progressive,
// CMYK and YCCK files, and the hostile ones made from them by editing the bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvale::testing {

using JpegBytes = std::vector<std::uint8_t>;

enum class JpegColours { kRgb, kGrey, kCmyk, kYcck };

struct JpegFields {
  int width = 8;
  int height = 8;
  JpegColours colours = JpegColours::kRgb;
  bool progressive = false;
  bool adobe_marker = true;  // CMYK and YCCK only: whether the stored values are inverted
  int quality = 100;
  bool subsampled = false;  // colour at half resolution each way (4:2:0), as cameras write
  // Progressive only: when not 0, a progression of this many scans (2 to 190), the DC of every
  // component in the first and each component's AC coefficients in bands over the rest.
  int scans = 0;
  int restart_interval = 0;  // in MCUs; 0 writes no restart markers
};

// colour(x, y) is 0xAARRGGBB; the alpha is ignored. CMYK and YCCK files hold the ink that makes
// that colour, inverted when there is an Adobe marker, as the programs that write them do.
JpegBytes WriteJpeg(const JpegFields& fields, const std::function<std::uint32_t(int, int)>& colour);

// The same file with its last scan repeated count more times before the end marker.
JpegBytes RepeatLastScan(const JpegBytes& file, int count);

// The same file with extra inserted right before its frame header.
JpegBytes InsertBeforeFrame(const JpegBytes& file, const JpegBytes& extra);

}  // namespace quorvale::testing
