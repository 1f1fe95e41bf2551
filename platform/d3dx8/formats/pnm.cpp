/*
 * Turns Netpbm text or binary into opaque 32-bit pixels. CheckPnmHeader and DecodePnm each parse
 * the header anew through ParseHeader, so nothing is carried from one to the other. The check must
 * still come first: ReadRaw indexes the file without testing for its end, relying on the check
 * having measured the rows. The plain readers test for the end at each value, since only reading
 * the text shows how many it holds.
 */
#include "platform/d3dx8/formats/pnm.h"

#include <string>

#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

struct PnmHeader {
  char kind = '0';  // '1' to '6'
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  // Stays 1 for bitmaps, whose header has no such number; that passes the range test and makes
  // sample_bytes() 1.
  std::uint64_t max_value = 1;
  std::size_t data = 0;  // where the pixels start

  bool plain() const { return kind <= '3'; }
  bool bitmap() const { return kind == '1' || kind == '4'; }
  bool colour() const { return kind == '3' || kind == '6'; }
  std::uint64_t samples() const { return colour() ? 3 : 1; }
  std::uint64_t sample_bytes() const { return max_value > 255 ? 2 : 1; }
  std::uint64_t raw_row_bytes() const {
    // Bitmap rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2.
    return bitmap() ? (width + 7) / 8 : width * samples() * sample_bytes();
  }
};

bool Space(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips white space and comments, which run from '#' to the end of the line.
void SkipSpace(Bytes file, std::size_t& at) {
  while (at < file.size() && (Space(file[at]) || file[at] == '#')) {
    if (file[at] == '#') {
      while (at < file.size() && file[at] != '\n' && file[at] != '\r') ++at;
    } else {
      ++at;
    }
  }
}

// A decimal number of the header or of a plain file's pixels; false when there is none.
bool ReadNumber(Bytes file, std::size_t& at, std::uint64_t& value) {
  SkipSpace(file, at);
  // On failure here, at rests on the offending character or at the file's end, which is how
  // callers tell bad text from a short file.
  if (at >= file.size() || file[at] < '0' || file[at] > '9') return false;
  value = 0;
  while (at < file.size() && file[at] >= '0' && file[at] <= '9') {
    value = value * 10 + (file[at++] - '0');
    // Tested after each digit, so the next multiplication by 10 cannot overflow 64 bits, and an
    // accepted size fits DecodePnm's 32-bit casts.
    if (value > 0xFFFFFFFFu) return false;
  }
  return true;
}

// Needs a file that has passed HasPnmSignature, as file[1] is read without a length test.
LoadStatus ParseHeader(Bytes file, PnmHeader& header) {
  header.kind = static_cast<char>(file[1]);
  std::size_t at = 2;
  const bool sized = ReadNumber(file, at, header.width) && ReadNumber(file, at, header.height);
  if (!sized || (!header.bitmap() && !ReadNumber(file, at, header.max_value))) {
    return at >= file.size() ? Truncated("its header is cut short")
                             : NotAPicture("a Netpbm header without its sizes");
  }
  // Zero would make Scaled divide by zero, and anything above 65535 would not fit a two-byte
  // sample.
  if (header.max_value < 1 || header.max_value > 65535) {
    return NotAPicture("a Netpbm picture whose largest value is " +
                       std::to_string(header.max_value));
  }
  // One white space character ends the header; the pixels follow. A comment right after the last
  // number runs to the end of its line, and that line's end is the white space.
  if (at < file.size() && file[at] == '#') {
    while (at < file.size() && file[at] != '\n' && file[at] != '\r') ++at;
  }
  if (at >= file.size()) return Truncated("it has no pixels");
  // Just one byte is skipped, because a raw pixel may itself have the value of a space. After "P5
  // 2 2 255" the line's end is at offset 10 and the pixels start at 11.
  header.data = at + 1;
  return CheckDeclaredSize(header.width, header.height);
}

// Rounds to the nearest of 0 to 255: 50 of 100 gives (12750 + 50) / 100 = 128. Without the clamp a
// sample above max_value could pass 255 and spill into the next channel in Opaque.
std::uint32_t Scaled(std::uint64_t value, std::uint64_t max_value) {
  const std::uint64_t clamped = value > max_value ? max_value : value;
  return static_cast<std::uint32_t>((clamped * 255 + max_value / 2) / max_value);
}

std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// A plain PBM's digits need no space between them.
LoadStatus ReadPlainBits(Bytes file, std::size_t at, Picture& picture) {
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      // Digits are taken one at a time, as ReadNumber would read 101 as a single number instead of
      // three pixels.
      SkipSpace(file, at);
      if (at >= file.size()) return Truncated("its pixels stop at row " + std::to_string(y));
      if (file[at] != '0' && file[at] != '1') return NotAPicture("a PBM pixel that is not 0 or 1");
      picture.At(x, y) = file[at++] == '1' ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  return Loaded();
}

LoadStatus ReadPlainSamples(Bytes file, const PnmHeader& header, Picture& picture) {
  // Starts at the character that ended the header; ReadNumber skips it when it is white space.
  std::size_t at = header.data - 1;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      std::uint32_t channel[3] = {0, 0, 0};
      for (std::uint64_t s = 0; s < header.samples(); ++s) {
        std::uint64_t value = 0;
        if (!ReadNumber(file, at, value)) {
          return at >= file.size() ? Truncated("its pixels stop at row " + std::to_string(y))
                                   : NotAPicture("a Netpbm pixel that is not a number");
        }
        channel[s] = Scaled(value, header.max_value);
      }
      picture.At(x, y) = header.colour() ? Opaque(channel[0], channel[1], channel[2])
                                         : Opaque(channel[0], channel[0], channel[0]);
    }
  }
  return Loaded();
}

std::uint64_t RawSample(Bytes file, std::size_t at, const PnmHeader& header) {
  return header.sample_bytes() == 2 ? Be16(file, at) : file[at];
}

void ReadRaw(Bytes file, const PnmHeader& header, Picture& picture) {
  const std::uint64_t row_bytes = header.raw_row_bytes();
  const std::uint64_t step = header.samples() * header.sample_bytes();
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    const auto row = static_cast<std::size_t>(header.data + y * row_bytes);
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      if (header.bitmap()) {
        // The leftmost pixel is the top bit: x = 10 reads byte 1 of the row, shifted right by 5.
        const bool black = (file[row + x / 8] >> (7 - x % 8)) & 1;
        picture.At(x, y) = black ? 0xFF000000u : 0xFFFFFFFFu;
        continue;
      }
      const auto at = static_cast<std::size_t>(row + x * step);
      std::uint32_t channel[3];
      for (std::uint64_t s = 0; s < header.samples(); ++s) {
        channel[s] = Scaled(
            RawSample(file, at + static_cast<std::size_t>(s * header.sample_bytes()), header),
            header.max_value);
      }
      picture.At(x, y) = header.colour() ? Opaque(channel[0], channel[1], channel[2])
                                         : Opaque(channel[0], channel[0], channel[0]);
    }
  }
}

}  // namespace

bool HasPnmSignature(Bytes file) {
  return file.size() >= 3 && file[0] == 'P' && file[1] >= '1' && file[1] <= '6' &&
         (Space(file[2]) || file[2] == '#');
}

LoadStatus CheckPnmHeader(Bytes file) {
  PnmHeader header;
  const LoadStatus status = ParseHeader(file, header);
  if (!status.ok()) return status;
  if (header.plain()) {
    // Every sample takes one character at least: a short file cannot claim a large picture.
    const std::uint64_t samples = header.width * header.height * header.samples();
    // Counted from data - 1, where the plain readers start. ParseHeader keeps data within the
    // file's size, so this cannot wrap. Separators are not allowed for, so a file that passes can
    // still run out of values while being decoded.
    const std::uint64_t characters = file.size() - header.data + 1;
    if (samples > characters) {
      return Truncated("a plain Netpbm file of " + std::to_string(characters) +
                       " characters of pixels for " + std::to_string(samples) + " values");
    }
    return Loaded();
  }
  const std::uint64_t end = header.data + header.raw_row_bytes() * header.height;
  if (end > file.size()) {
    return Truncated("truncated file: " + std::to_string(file.size()) + " of " +
                     std::to_string(end) + " bytes");
  }
  return Loaded();
}

LoadStatus DecodePnm(Bytes file, Picture& picture) {
  PnmHeader header;
  const LoadStatus status = ParseHeader(file, header);
  if (!status.ok()) return status;
  // Replaced before any pixel is read, so a plain file that fails midway leaves a partly filled
  // picture behind.
  picture = BlankPicture(static_cast<std::uint32_t>(header.width),
                         static_cast<std::uint32_t>(header.height));
  if (!header.plain()) {
    ReadRaw(file, header, picture);
    return Loaded();
  }
  return header.bitmap() ? ReadPlainBits(file, header.data - 1, picture)
                         : ReadPlainSamples(file, header, picture);
}

}  // namespace quorvale::d3dx8
