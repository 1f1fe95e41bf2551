#include "platform/d3dx8/formats/gif.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quorvale::d3dx8 {

namespace {

constexpr std::size_t kScreenEnd = 13;  // signature and logical screen descriptor
constexpr std::size_t kDescriptorSize = 10;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint32_t kHasTable = 0x80;
constexpr std::uint32_t kInterlaced = 0x40;
constexpr std::uint32_t kLongestCode = 12;
constexpr std::uint32_t kCodes = 1u << kLongestCode;

struct GifLayout {
  std::uint32_t screen_width = 0;
  std::uint32_t screen_height = 0;
  Bytes global;  // three bytes an entry
  std::uint32_t background = 0;
  std::uint32_t left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  Bytes table;           // the image's own, or the global one
  int transparent = -1;  // from the first graphic control block
  std::size_t data = 0;  // the code size, then the compressed codes in sub-blocks
};

LoadStatus EndsEarly(const char* where) {
  return Truncated(std::string("it ends inside ") + where);
}

// A colour table of 2^(n+1) entries, when the flags say there is one.
bool ReadTable(Bytes file, std::uint32_t flags, std::size_t& at, Bytes& table) {
  if ((flags & kHasTable) == 0) return true;
  const std::size_t bytes = std::size_t{3} << ((flags & 7) + 1);
  if (file.size() - at < bytes) return false;
  table = file.subspan(at, bytes);
  at += bytes;
  return true;
}

// Sub-blocks of up to 255 bytes, each after its length, to an empty one.
bool SkipSubBlocks(Bytes file, std::size_t& at) {
  while (at < file.size()) {
    const std::size_t length = file[at++];
    if (length == 0) return true;
    if (file.size() - at < length) return false;
    at += length;
  }
  return false;
}

LoadStatus ReadExtension(Bytes file, std::size_t& at, bool& seen_control, GifLayout& layout) {
  if (file.size() - at < 2) return EndsEarly("an extension block");
  const std::uint8_t label = file[at + 1];
  at += 2;
  if (label == kGraphicControl && !seen_control && at < file.size() && file[at] >= 4 &&
      file.size() - at >= 5) {
    seen_control = true;
    if ((file[at + 1] & 1) != 0) layout.transparent = file[at + 4];
  }
  return SkipSubBlocks(file, at) ? Loaded() : EndsEarly("an extension block");
}

LoadStatus ReadDescriptor(Bytes file, std::size_t& at, GifLayout& layout) {
  if (file.size() - at < kDescriptorSize) return EndsEarly("its first image's descriptor");
  layout.left = Le16(file, at + 1);
  layout.top = Le16(file, at + 3);
  layout.width = Le16(file, at + 5);
  layout.height = Le16(file, at + 7);
  const std::uint32_t flags = file[at + 9];
  at += kDescriptorSize;
  if (layout.width == 0 || layout.height == 0) {
    return NotAPicture("a GIF whose first image is " + std::to_string(layout.width) + " x " +
                       std::to_string(layout.height) + " pixels");
  }
  // The image's own size is what its data may fill, whatever part of it the screen shows.
  const LoadStatus size = CheckDeclaredSize(layout.width, layout.height);
  if (!size.ok()) return size;
  layout.interlaced = (flags & kInterlaced) != 0;
  layout.table = layout.global;
  if (!ReadTable(file, flags, at, layout.table)) return EndsEarly("its first image's colours");
  if (at >= file.size()) return EndsEarly("its first image");
  layout.data = at;
  // The compressed data's blocks all lie in the file, so decoding never meets its end.
  std::size_t blocks = at + 1;
  if (!SkipSubBlocks(file, blocks)) return EndsEarly("its first image's data");
  return Loaded();
}

LoadStatus ReadLayout(Bytes file, GifLayout& layout) {
  if (file.size() < kScreenEnd) return Truncated("its header is cut short");
  layout.screen_width = Le16(file, 6);
  layout.screen_height = Le16(file, 8);
  layout.background = file[11];
  LoadStatus status = CheckDeclaredSize(layout.screen_width, layout.screen_height);
  if (!status.ok()) return status;
  std::size_t at = kScreenEnd;
  if (!ReadTable(file, file[10], at, layout.global)) return EndsEarly("its colour table");
  bool seen_control = false;
  while (at < file.size()) {
    const std::uint8_t block = file[at];
    if (block == kImage) return ReadDescriptor(file, at, layout);
    if (block == kTrailer) return NotAPicture("a GIF that ends before its first image");
    if (block != kExtension) {
      ++at;  // a stray byte between blocks, which readers have always passed over
      continue;
    }
    status = ReadExtension(file, at, seen_control, layout);
    if (!status.ok()) return status;
  }
  return Truncated("it has no image");
}

// The compressed bytes, out of their sub-blocks, least significant bit first. ReadLayout has found
// every block inside the file; the reader stops at the end of the file all the same.
class CodeReader {
 public:
  CodeReader(Bytes file, std::size_t at) : file_(file), at_(at) {}

  // False at the end of the data.
  bool Read(std::uint32_t bits, std::uint32_t& code) {
    while (held_bits_ < bits) {
      std::uint8_t byte = 0;
      if (!NextByte(byte)) return false;
      held_ |= static_cast<std::uint32_t>(byte) << held_bits_;
      held_bits_ += 8;
    }
    code = held_ & ((1u << bits) - 1);
    held_ >>= bits;
    held_bits_ -= bits;
    return true;
  }

 private:
  bool NextByte(std::uint8_t& byte) {
    if (left_ == 0) {
      if (ended_ || at_ >= file_.size()) return false;
      left_ = file_[at_++];
      ended_ = left_ == 0;
      if (ended_) return false;
    }
    if (at_ >= file_.size()) return false;
    byte = file_[at_++];
    --left_;
    return true;
  }

  Bytes file_;
  std::size_t at_;
  std::size_t left_ = 0;
  std::uint32_t held_ = 0;
  std::uint32_t held_bits_ = 0;
  bool ended_ = false;
};

// Variable-length LZW: each code stands for a string of indices, the codes past clear and end
// for the strings the data has defined so far, at most kCodes of them. Each call appends indices
// to out until it holds wanted of them, or the end code or the end of the data comes; a string cut
// off by wanted is finished on the next call.
class LzwDecoder {
 public:
  explicit LzwDecoder(std::uint32_t root_bits)
      : root_bits_(root_bits), clear_(1u << root_bits), end_(clear_ + 1) {
    Restart();
  }

  LoadStatus Decode(CodeReader& reader, std::size_t wanted, std::vector<std::uint8_t>& out) {
    Drain(out, wanted);
    std::uint32_t code = 0;
    while (!ended_ && out.size() < wanted) {
      if (!reader.Read(bits_, code) || code == end_) {
        ended_ = true;
      } else if (code == clear_) {
        Restart();
      } else if (!Expand(code)) {
        return NotAPicture("a GIF whose data uses a code before it defines it");
      }
      Drain(out, wanted);
    }
    return Loaded();
  }

 private:
  void Restart() {
    next_ = end_ + 1;
    bits_ = root_bits_ + 1;
    previous_ = kNone;
  }

  // Puts code's string on the stack, last index first.
  bool Expand(std::uint32_t code) {
    if (previous_ == kNone) {
      if (code >= clear_) return false;
      stack_[depth_++] = static_cast<std::uint8_t>(code);
      previous_ = first_ = code;
      return true;
    }
    if (code > next_ || (code == next_ && next_ == kCodes)) return false;
    const std::uint32_t read = code;
    if (code == next_) {  // the string being defined: the previous one and its own first index
      stack_[depth_++] = static_cast<std::uint8_t>(first_);
      code = previous_;
    }
    while (code > end_) {
      stack_[depth_++] = suffix_[code];
      code = prefix_[code];
    }
    first_ = code;
    stack_[depth_++] = static_cast<std::uint8_t>(code);
    if (next_ < kCodes) {
      prefix_[next_] = static_cast<std::uint16_t>(previous_);
      suffix_[next_] = static_cast<std::uint8_t>(first_);
      ++next_;
      if (next_ == (1u << bits_) && bits_ < kLongestCode) ++bits_;
    }
    previous_ = read;
    return true;
  }

  void Drain(std::vector<std::uint8_t>& out, std::size_t wanted) {
    while (depth_ > 0 && out.size() < wanted) out.push_back(stack_[--depth_]);
  }

  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t root_bits_;
  std::uint32_t clear_;
  std::uint32_t end_;
  std::uint32_t next_ = 0;
  std::uint32_t bits_ = 0;
  std::uint32_t previous_ = kNone;
  std::uint32_t first_ = 0;
  bool ended_ = false;
  std::size_t depth_ = 0;  // indices on the stack, not yet handed out
  std::array<std::uint16_t, kCodes> prefix_{};
  std::array<std::uint8_t, kCodes> suffix_{};
  std::array<std::uint8_t, kCodes + 1> stack_{};
};

// Where row y of an interlaced image is stored: it keeps every eighth row from 0, every
// eighth from 4, every fourth from 2, then every second from 1.
std::size_t StoredRow(std::uint32_t y, std::uint32_t height) {
  const std::size_t first = (height + 7) / 8, second = (height + 3) / 8, third = (height + 1) / 4;
  if (y % 8 == 0) return y / 8;
  if (y % 8 == 4) return first + y / 8;
  if (y % 4 == 2) return first + second + y / 4;
  return first + second + third + y / 2;
}

std::uint32_t Entry(Bytes table, std::uint32_t index) {
  if (static_cast<std::size_t>(index) * 3 + 3 > table.size()) return 0;
  return static_cast<std::uint32_t>(table[index * 3]) << 16 |
         static_cast<std::uint32_t>(table[index * 3 + 1]) << 8 | table[index * 3 + 2];
}

class ScreenRows {
 public:
  explicit ScreenRows(const GifLayout& layout) : layout_(layout), row_(layout.screen_width) {
    for (std::uint32_t index = 0; index < 256; ++index) {
      const bool known = static_cast<std::size_t>(index) * 3 + 3 <= layout.table.size();
      const bool clear = static_cast<int>(index) == layout.transparent;
      colours_[index] = (clear || !known ? 0 : 0xFF000000u) | Entry(layout.table, index);
    }
    background_ = Entry(layout.global, layout.background);
  }

  // A row of the screen: the background, and over it the first count indices of the image's row
  // that lies there, if any.
  std::uint32_t* Row(const std::uint8_t* image_row, std::size_t count) {
    std::fill(row_.begin(), row_.end(), background_);
    const std::uint32_t end = std::min(layout_.screen_width, layout_.left + layout_.width);
    for (std::uint32_t x = layout_.left; x < end && x - layout_.left < count; ++x) {
      row_[x] = colours_[image_row[x - layout_.left]];
    }
    return row_.data();
  }

 private:
  const GifLayout& layout_;
  std::vector<std::uint32_t> row_;
  std::array<std::uint32_t, 256> colours_{};
  std::uint32_t background_ = 0;
};

LoadStatus BeginScreen(const GifLayout& layout, PictureSink& sink) {
  const TextureSize screen{layout.screen_width, layout.screen_height};
  return sink.Begin(screen, screen);
}

bool ImageRow(const GifLayout& layout, std::uint32_t y, std::uint32_t& row) {
  row = y - layout.top;
  return y >= layout.top && row < layout.height;
}

// Rows in the order stored are decoded as the screen reaches them: nothing but the texture holds
// the picture.
LoadStatus DecodeInOrder(Bytes file, const GifLayout& layout, PictureSink& sink) {
  LoadStatus status = BeginScreen(layout, sink);
  if (!status.ok()) return status;
  CodeReader reader(file, layout.data + 1);
  LzwDecoder decoder(file[layout.data]);
  ScreenRows rows(layout);
  std::vector<std::uint8_t> indices;
  for (std::uint32_t y = 0; y < layout.screen_height; ++y) {
    std::uint32_t row = 0;
    indices.clear();
    if (ImageRow(layout, y, row)) status = decoder.Decode(reader, layout.width, indices);
    if (!status.ok()) return status;
    sink.Row(rows.Row(indices.data(), indices.size()));
  }
  return sink.Finish();
}

// Interlaced rows come in four passes over the image, so its indices are gathered first: only as
// many as its data holds, so a large image declared over little data costs no more than the data.
LoadStatus DecodeInterlaced(Bytes file, const GifLayout& layout, PictureSink& sink) {
  std::vector<std::uint8_t> indices;
  CodeReader reader(file, layout.data + 1);
  LoadStatus status = LzwDecoder(file[layout.data])
                          .Decode(reader, std::size_t{layout.width} * layout.height, indices);
  if (status.ok()) status = BeginScreen(layout, sink);
  if (!status.ok()) return status;
  ScreenRows rows(layout);
  for (std::uint32_t y = 0; y < layout.screen_height; ++y) {
    std::uint32_t row = 0;
    std::size_t start = indices.size();
    if (ImageRow(layout, y, row)) {
      start = std::min(indices.size(), StoredRow(row, layout.height) * layout.width);
    }
    const std::size_t count = std::min<std::size_t>(layout.width, indices.size() - start);
    sink.Row(rows.Row(indices.data() + start, count));
  }
  return sink.Finish();
}

}  // namespace

bool HasGifSignature(Bytes file) {
  return file.size() >= 6 && std::equal(file.begin(), file.begin() + 3, "GIF") && file[3] == '8' &&
         (file[4] == '7' || file[4] == '9') && file[5] == 'a';
}

std::optional<DeclaredSize> DeclaredGifSize(Bytes file) {
  if (!HasGifSignature(file) || file.size() < 10) return std::nullopt;
  return DeclaredSize{Le16(file, 6), Le16(file, 8)};
}

LoadStatus CheckGifHeader(Bytes file) {
  GifLayout layout;
  return ReadLayout(file, layout);
}

LoadStatus DecodeGif(Bytes file, PictureSink& sink) {
  GifLayout layout;
  LoadStatus status = ReadLayout(file, layout);
  if (!status.ok()) return status;
  const std::uint32_t root_bits = file[layout.data];
  if (root_bits < 1 || root_bits > kLongestCode - 1) {
    return NotAPicture("a GIF whose codes start at " + std::to_string(root_bits + 1) + " bits");
  }
  return layout.interlaced ? DecodeInterlaced(file, layout, sink)
                           : DecodeInOrder(file, layout, sink);
}

}  // namespace quorvale::d3dx8
