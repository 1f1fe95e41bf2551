/*
 * Compresses generated pictures to JPEG in memory and edits finished files at the byte level.
 * WriteJpeg sets up libjpeg in a fixed order, since its defaults overwrite earlier choices, then
 * feeds it one row at a time through FillRow. RepeatLastScan and InsertBeforeFrame work on its
 * output by searching for markers, and throw when the one they need is absent.
 */
#include "tests/support/jpeg_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace quorvale::testing {

namespace {

// The tests only ever hand the compressor valid input; any complaint is a broken test.
[[noreturn]] void Fail(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  std::fprintf(stderr, "jpeg writer: %s\n", text);
  // libjpeg requires error_exit not to return, so the process ends here.
  std::abort();
}

int Components(JpegColours colours) {
  switch (colours) {
    case JpegColours::kGrey:
      return 1;
    case JpegColours::kRgb:
      return 3;
    default:
      return 4;
  }
}

// Naive ink for a colour: black takes what the three colours share.
void Ink(std::uint32_t colour, bool inverted, std::uint8_t* out) {
  const int r = (colour >> 16) & 0xFF;
  const int g = (colour >> 8) & 0xFF;
  const int b = colour & 0xFF;
  const int most = std::max(r, std::max(g, b));
  int cmyk[4] = {0, 0, 0, 255 - most};
  // Black has no colour to share out and would divide by zero, so it stays at full black ink
  // alone. For 0x804000, most is 128 and the inks are 0, 127, 255 and 127.
  if (most > 0) {
    cmyk[0] = (most - r) * 255 / most;
    cmyk[1] = (most - g) * 255 / most;
    cmyk[2] = (most - b) * 255 / most;
  }
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<std::uint8_t>(inverted ? 255 - cmyk[i] : cmyk[i]);
}

void FillRow(const JpegFields& fields, const std::function<std::uint32_t(int, int)>& colour, int y,
             std::vector<std::uint8_t>& row) {
  // The row buffer is reused for each y and must hold width times components bytes. YCCK rows are
  // filled as CMYK too, because libjpeg does that conversion itself.
  const int components = Components(fields.colours);
  for (int x = 0; x < fields.width; ++x) {
    const std::uint32_t c = colour(x, y);
    std::uint8_t* out = &row[static_cast<std::size_t>(x * components)];
    if (components == 4) {
      Ink(c, fields.adobe_marker, out);
    } else if (components == 3) {
      out[0] = static_cast<std::uint8_t>(c >> 16);
      out[1] = static_cast<std::uint8_t>(c >> 8);
      out[2] = static_cast<std::uint8_t>(c);
    } else {
      out[0] = static_cast<std::uint8_t>(c);
    }
  }
}

void SetColours(const JpegFields& fields, jpeg_compress_struct& info) {
  info.input_components = Components(fields.colours);
  info.in_color_space = fields.colours == JpegColours::kGrey  ? JCS_GRAYSCALE
                        : fields.colours == JpegColours::kRgb ? JCS_RGB
                                                              : JCS_CMYK;
  // Reads in_color_space to choose the stored colours, so that must be set already. This call and
  // jpeg_set_colorspace also set the Adobe marker flag and the sampling factors, which is why both
  // are adjusted only afterwards.
  jpeg_set_defaults(&info);
  if (fields.colours == JpegColours::kYcck) jpeg_set_colorspace(&info, JCS_YCCK);
  if (info.input_components == 4) info.write_Adobe_marker = fields.adobe_marker ? TRUE : FALSE;
  // No subsampling unless asked: colours stay exact up to their own 8 x 8 blocks.
  if (fields.subsampled) return;
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
}

// Components take turns for the AC scans; each splits its 63 coefficients into as many bands.
std::vector<jpeg_scan_info> Progression(int scans, int components) {
  // The first entry is zeroed, so its coefficient range is 0 to 0: the DC scan for all components
  // together.
  std::vector<jpeg_scan_info> script(1);
  script[0].comps_in_scan = components;
  for (int c = 0; c < components; ++c) script[0].component_index[c] = c;
  for (int c = 0; c < components; ++c) {
    // Scans left over by the division go to the first components. With 8 scans and 3 components, 7
    // are shared out as 3, 2 and 2.
    const int bands = (scans - 1) / components + (c < (scans - 1) % components ? 1 : 0);
    for (int band = 0; band < bands; ++band) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = c;
      // Bands meet without gaps or overlaps: two bands cover 1 to 31 and 32 to 63. More than 63
      // bands would make some of them empty, hence the limit of 190 scans for three components.
      scan.Ss = 1 + band * 63 / bands;
      scan.Se = (band + 1) * 63 / bands;
      script.push_back(scan);
    }
  }
  return script;
}

}  // namespace

JpegBytes WriteJpeg(const JpegFields& fields,
                    const std::function<std::uint32_t(int, int)>& colour) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  // Set after jpeg_std_error, which fills in the library's own handler, and before any call that
  // can fail.
  errors.error_exit = Fail;
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer makes libjpeg allocate the memory and grow it as needed. Both
  // variables are final only after jpeg_finish_compress, and the memory is then the caller's to
  // free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(fields.width);
  info.image_height = static_cast<JDIMENSION>(fields.height);
  SetColours(fields, info);
  // Quality and restart interval follow SetColours because jpeg_set_defaults resets both.
  jpeg_set_quality(&info, fields.quality, TRUE);
  info.restart_interval = static_cast<unsigned>(fields.restart_interval);
  std::vector<jpeg_scan_info> script;
  if (fields.progressive && fields.scans != 0) {
    script = Progression(fields.scans, info.num_components);
    // The library keeps this pointer while it compresses, so script is declared outside the branch
    // and outlives it.
    info.scan_info = script.data();
    info.num_scans = static_cast<int>(script.size());
  } else if (fields.progressive) {
    jpeg_simple_progression(&info);
  }
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(fields.width * info.input_components));
  for (int y = 0; y < fields.height; ++y) {
    FillRow(fields, colour, y, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  JpegBytes file(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return file;
}

JpegBytes RepeatLastScan(const JpegBytes& file, int count) {
  std::size_t last_scan = 0;
  for (std::size_t at = 0; at + 1 < file.size(); ++at) {
    // Inside compressed data a 0xFF byte is followed by a stuffed zero or a restart marker, so
    // this pair can't occur there by chance. The last match wins.
    if (file[at] == 0xFF && file[at + 1] == 0xDA) last_scan = at;
  }
  const std::size_t end = file.size() - 2;  // the end-of-image marker
  // Testing last_scan first also covers files under two bytes, where end has wrapped round and
  // must not be used as an index.
  if (last_scan == 0 || file[end] != 0xFF || file[end + 1] != 0xD9) {
    throw std::logic_error("not a JPEG file with a scan and an end marker");
  }
  // In a 600-byte file whose last scan starts at 400, the repeated piece is bytes 400 to 597;
  // three repeats give 1194 bytes.
  JpegBytes bombed(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
  for (int i = 0; i < count; ++i) {
    bombed.insert(bombed.end(), file.begin() + static_cast<std::ptrdiff_t>(last_scan),
                  file.begin() + static_cast<std::ptrdiff_t>(end));
  }
  bombed.insert(bombed.end(), {0xFF, 0xD9});
  return bombed;
}

JpegBytes InsertBeforeFrame(const JpegBytes& file, const JpegBytes& extra) {
  // Starts after the two-byte start-of-image marker and stops at the first baseline (0xC0) or
  // progressive (0xC2) frame header.
  for (std::size_t at = 2; at + 1 < file.size(); ++at) {
    if (file[at] == 0xFF && (file[at + 1] == 0xC0 || file[at + 1] == 0xC2)) {
      JpegBytes edited(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at));
      edited.insert(edited.end(), extra.begin(), extra.end());
      edited.insert(edited.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
      return edited;
    }
  }
  throw std::logic_error("not a JPEG file with a frame header");
}

}  // namespace quorvale::testing
