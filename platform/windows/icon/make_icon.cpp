// make_icon PICTURE ICON: the file icon of quorvale.exe, drawn from the program's own picture.
// make_icon PICTURE SIZE OUT.png: one square image of it, the icon of the desktop's menus.
//
// Built for the machine that builds, so it runs during a cross build. It reads an uncompressed
// 24- or 32-bit bitmap and writes a Windows icon with one 32-bit image for each size a file
// manager asks for, each point-sampled from the picture: pixel (x, y) of a size-S image takes the
// picture pixel under its centre, ((x + 1/2) W / S, (y + 1/2) H / S) rounded down, so the cat's
// hard edges stay hard at every size. The 256-pixel image is stored as PNG, as Windows reads it
// since Vista: uncompressed it would be most of the .exe.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 32, 48, 256};
constexpr int kPngSize = 256;

using Bytes = std::vector<std::uint8_t>;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgra;  // rows top to bottom, alpha opaque
};

std::uint32_t Read(const Bytes& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

void Put(Bytes& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::optional<Bytes> ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The picture, or empty with the reason in why.
std::optional<Picture> ParseBitmap(const Bytes& file, std::string& why) {
  constexpr std::size_t kHeaders = 14 + 40;
  if (file.size() < kHeaders || file[0] != 'B' || file[1] != 'M') {
    why = "not a Windows bitmap";
    return std::nullopt;
  }
  const std::uint32_t pixels_at = Read(file, 10, 4);
  const auto width = static_cast<std::int32_t>(Read(file, 18, 4));
  const auto height = static_cast<std::int32_t>(Read(file, 22, 4));
  const std::uint32_t bits = Read(file, 28, 2);
  if ((bits != 24 && bits != 32) || Read(file, 30, 4) != 0 || width <= 0 || height == 0 ||
      width > 4096 || height > 4096 || height < -4096) {
    why = "not an uncompressed 24- or 32-bit bitmap of at most 4096 pixels a side";
    return std::nullopt;
  }
  Picture picture{width, height < 0 ? -height : height, {}};
  const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
  if (file.size() < pixels_at + stride * picture.height) {
    why = "ends before its pixels do";
    return std::nullopt;
  }
  for (int y = 0; y < picture.height; ++y) {
    const int stored_row = height < 0 ? y : picture.height - 1 - y;  // bottom-up unless negative
    const std::size_t row = pixels_at + stride * stored_row;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t bgr = Read(file, row + static_cast<std::size_t>(x) * bits / 8, 3);
      picture.bgra.push_back(0xFF000000u | bgr);
    }
  }
  return picture;
}

// The picture pixel under the centre of pixel (x, y) of a size-S image.
std::uint32_t SampleAt(const Picture& picture, int size, int x, int y) {
  const int from_y = (2 * y + 1) * picture.height / (2 * size);
  const int from_x = (2 * x + 1) * picture.width / (2 * size);
  return picture.bgra[static_cast<std::size_t>(from_y) * picture.width + from_x];
}

void PutBigEndian(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& png, std::string_view type, const Bytes& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, png.data() + type_at, static_cast<uInt>(png.size() - type_at));
  PutBigEndian(png, static_cast<std::uint32_t>(crc));
}

// A size-S PNG of the picture: 8-bit RGBA, as the icon's other images are 32-bit, each row
// unfiltered, the whole compressed as tightly as zlib can; empty if zlib fails.
Bytes PngImage(const Picture& picture, int size) {
  Bytes rows;
  for (int y = 0; y < size; ++y) {
    rows.push_back(0);  // filter: none; the cat's flat runs compress well as they are
    for (int x = 0; x < size; ++x) {
      const std::uint32_t bgra = SampleAt(picture, size, x, y);
      rows.push_back(static_cast<std::uint8_t>(bgra >> 16));
      rows.push_back(static_cast<std::uint8_t>(bgra >> 8));
      rows.push_back(static_cast<std::uint8_t>(bgra));
      rows.push_back(static_cast<std::uint8_t>(bgra >> 24));
    }
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  Bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 9) !=
      Z_OK) {
    return Bytes();
  }
  packed.resize(packed_size);
  Bytes header;
  PutBigEndian(header, static_cast<std::uint32_t>(size));
  PutBigEndian(header, static_cast<std::uint32_t>(size));
  // 8 bits a channel, RGBA, deflate, the one filter set, not interlaced.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", Bytes());
  return png;
}

// One icon image: a bitmap header of twice the height (colour, then mask), the colour rows
// bottom-up, and an all-clear mask, since the alpha channel already says every pixel is opaque.
Bytes IconImage(const Picture& picture, int size) {
  Bytes image;
  const std::uint32_t mask_stride = (static_cast<std::uint32_t>(size) + 31) / 32 * 4;
  const std::uint32_t colour_bytes = static_cast<std::uint32_t>(size * size * 4);
  Put(image, 40, 4);
  Put(image, static_cast<std::uint32_t>(size), 4);
  Put(image, static_cast<std::uint32_t>(size * 2), 4);
  Put(image, 1, 2);   // planes
  Put(image, 32, 2);  // bits per pixel
  Put(image, 0, 4);   // uncompressed
  Put(image, colour_bytes + mask_stride * size, 4);
  for (int i = 0; i < 4; ++i) Put(image, 0, 4);  // resolution and palette: none
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) Put(image, SampleAt(picture, size, x, y), 4);
  }
  image.insert(image.end(), mask_stride * size, 0);
  return image;
}

// The icon directory, then the images in the order it lists them.
Bytes IconFile(const Picture& picture) {
  std::vector<Bytes> images;
  for (int size : kSizes) {
    images.push_back(size == kPngSize ? PngImage(picture, size) : IconImage(picture, size));
  }
  Bytes file;
  Put(file, 0, 2);
  Put(file, 1, 2);  // an icon, not a cursor
  Put(file, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = kSizes[i];
    Put(file, size == 256 ? 0 : static_cast<std::uint32_t>(size), 1);  // 0 stands for 256
    Put(file, size == 256 ? 0 : static_cast<std::uint32_t>(size), 1);
    Put(file, 0, 1);  // no palette
    Put(file, 0, 1);
    Put(file, 1, 2);   // planes
    Put(file, 32, 2);  // bits per pixel
    Put(file, static_cast<std::uint32_t>(images[i].size()), 4);
    Put(file, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

bool WriteWhole(const char* path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

// "16" to "1024"; anything else is no size.
int SizeFrom(const char* text) {
  const std::string size = text;
  if (size.empty() || size.size() > 4 ||
      size.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  const int value = std::stoi(size);
  return value >= 16 && value <= 1024 ? value : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: make_icon PICTURE.bmp ICON.ico\n"
                 "       make_icon PICTURE.bmp SIZE IMAGE.png  (SIZE 16 to 1024)\n");
    return 1;
  }
  const int png_size = argc == 4 ? SizeFrom(argv[2]) : 0;
  if (argc == 4 && png_size == 0) {
    std::fprintf(stderr, "make_icon: the size '%s' is not 16 to 1024\n", argv[2]);
    return 1;
  }
  const std::optional<Bytes> file = ReadWhole(argv[1]);
  if (!file) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string why;
  const std::optional<Picture> picture = ParseBitmap(*file, why);
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  const Bytes made = png_size > 0 ? PngImage(*picture, png_size) : IconFile(*picture);
  const char* out = argv[argc - 1];
  if (made.empty() || !WriteWhole(out, made)) {
    std::fprintf(stderr, "%s: cannot be written\n", out);
    return 1;
  }
  return 0;
}
