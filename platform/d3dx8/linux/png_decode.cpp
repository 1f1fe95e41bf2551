#include "platform/d3dx8/linux/png_decode.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx8/linux/interrupt_guard.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// libpng's blue, green, red, alpha bytes are exactly an A8R8G8B8 texel in memory.
static_assert(std::endian::native == std::endian::little);

// libpng reports a fatal error through its error function, which must not return: it jumps back
// to the decoding function with the outcome in status, so nothing with a destructor may live in
// between. Warnings (a bad ancillary chunk) are damage it works around, and go unsaid.
struct Session {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Bytes file;
  std::size_t at = 0;
  LoadStatus status;
  std::jmp_buf escape{};
  const InterruptGuard* interrupt = nullptr;
  std::vector<std::uint32_t> row;
  Picture picture;

  explicit Session(Bytes bytes) : file(bytes) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail,
                                 [](png_structp, png_const_charp) {});
    if (png != nullptr) info = png_create_info_struct(png);
    if (info != nullptr) png_set_read_fn(png, this, Read);
  }
  ~Session() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  static Session& Of(png_structp png) { return *static_cast<Session*>(png_get_io_ptr(png)); }

  [[noreturn]] static void Fail(png_structp png, png_const_charp message) {
    Session& session = *static_cast<Session*>(png_get_error_ptr(png));
    if (session.status.ok()) {
      session.status = NotAPicture(std::string("a damaged PNG; libpng says \"") + message + "\"");
    }
    std::longjmp(session.escape, 1);
  }

  static void Read(png_structp png, png_bytep into, png_size_t length) {
    Session& session = Of(png);
    if (session.interrupt != nullptr && session.interrupt->interrupted()) {
      session.status = Interrupted();
      png_error(png, "interrupted");
    }
    if (session.file.size() - session.at < length) {
      session.status = Truncated("its compressed data stops early");
      png_error(png, "the file ends");
    }
    std::memcpy(into, session.file.data() + session.at, length);
    session.at += length;
  }
};

// Every colour type to eight-bit blue, green, red and alpha, the same texels SDL_image made.
void AskForBgra(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// Rows straight into the texture; an interlaced picture, whose passes come back to every row,
// is gathered whole first.
void ReadRows(Session& session, PictureSink& sink, TextureSize own, int passes) {
  if (passes > 1) {
    session.picture = BlankPicture(own.width, own.height);
    for (int pass = 0; pass < passes; ++pass) {
      for (std::uint32_t y = 0; y < own.height; ++y) {
        png_read_row(session.png, reinterpret_cast<png_bytep>(&session.picture.At(0, y)), nullptr);
      }
    }
    session.status = sink.TakePicture(std::move(session.picture), own);
    return;
  }
  session.row.resize(own.width);
  session.status = sink.Begin(own, own);
  if (!session.status.ok()) return;
  for (std::uint32_t y = 0; y < own.height; ++y) {
    png_read_row(session.png, reinterpret_cast<png_bytep>(session.row.data()), nullptr);
    sink.Row(session.row.data());
  }
  session.status = sink.Finish();
}

// Only plain data lives here, and the texels in the session, so jumping back from libpng skips no
// destructor.
void Decode(Session& session, PictureSink& sink) {
  png_structp png = session.png;
  png_infop info = session.info;
  if (setjmp(session.escape) != 0) return;
  png_read_info(png, info);
  session.status =
      CheckDeclaredSize(png_get_image_width(png, info), png_get_image_height(png, info));
  if (!session.status.ok()) return;
  AskForBgra(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 4u) {
    session.status = NotAPicture("a PNG whose rows libpng cannot turn into colours");
    return;
  }
  ReadRows(session, sink, {png_get_image_width(png, info), png_get_image_height(png, info)},
           passes);
}

}  // namespace

LoadStatus DecodePng(Bytes file, PictureSink& sink) {
  const InterruptGuard interrupt;
  const auto session = std::make_unique<Session>(file);
  if (session->info == nullptr) return OutOfMemory();
  session->interrupt = &interrupt;
  Decode(*session, sink);
  return session->status;
}

}  // namespace quorvale::d3dx8
