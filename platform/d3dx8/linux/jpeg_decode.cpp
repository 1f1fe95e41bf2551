#include "platform/d3dx8/linux/jpeg_decode.h"

// libjpeg's header needs FILE and size_t declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <bit>
#include <csetjmp>
#include <memory>
#include <string>

#include "platform/d3dx8/inks.h"
#include "platform/d3dx8/linux/interrupt_guard.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

namespace {

// libjpeg's blue, green, red, alpha bytes are exactly an A8R8G8B8 texel in memory.
static_assert(std::endian::native == std::endian::little);

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// decoding function with the outcome in status. Nothing with a destructor lives between the two.
struct Session {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf escape{};
  LoadStatus status;
  const InterruptGuard* interrupt = nullptr;

  Session() {
    info.err = jpeg_std_error(&errors);
    errors.error_exit = Fail;
    errors.emit_message = Warn;
    errors.output_message = [](j_common_ptr) {};  // the one line comes from the caller
    progress.progress_monitor = Monitor;
    jpeg_create_decompress(&info);
    info.client_data = this;
    info.progress = &progress;
  }
  ~Session() { jpeg_destroy_decompress(&info); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  static Session& Of(j_common_ptr common) { return *static_cast<Session*>(common->client_data); }

  // The outcome is kept first, so that nothing with a destructor is alive when the jump is made.
  [[noreturn]] static void Escape(j_common_ptr common) { std::longjmp(Of(common).escape, 1); }

  [[noreturn]] static void Fail(j_common_ptr common) {
    if (common->err->msg_code == JERR_OUT_OF_MEMORY) {
      Of(common).status = OutOfMemory();
    } else {
      char text[JMSG_LENGTH_MAX];
      (*common->err->format_message)(common, text);
      Of(common).status = NotAPicture(text);
    }
    Escape(common);
  }

  // Most warnings are damage that libjpeg works around. Two are not: data that stops early
  // (libjpeg would fill the rest with grey) and a scan that refines coefficients it already has,
  // which only a file made to waste time holds.
  static void Warn(j_common_ptr common, int level) {
    if (level >= 0) return;  // trace messages
    const int code = common->err->msg_code;
    // An end marker inside the scan is data that stopped early too, only tidied up.
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
      Of(common).status = Truncated("its compressed data stops early");
      Escape(common);
    }
    if (code == JWRN_BOGUS_PROGRESSION) {
      Of(common).status =
          NotAPicture("a progressive JPEG that refines the same coefficients twice");
      Escape(common);
    }
  }

  // Called between rows and between scans, while libjpeg reads a progressive file's every scan.
  static void Monitor(j_common_ptr common) {
    Session& session = Of(common);
    if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxJpegScans) {
      session.status = NotAPicture("a progressive JPEG of more than " +
                                   std::to_string(kMaxJpegScans) + " scans");
      Escape(common);
    }
    if (session.interrupt != nullptr && session.interrupt->interrupted()) {
      session.status = Interrupted();
      Escape(common);
    }
  }
};

// Row by row into the sink: the picture at its decoded size never exists as a whole.
void ReadRows(Session& session, PictureSink& sink, bool inks) {
  jpeg_decompress_struct& info = session.info;
  // From libjpeg's own pool, so that a jump out of the loop leaks nothing.
  const JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                    JPOOL_IMAGE, info.output_width * 4, 2);
  auto* texels = reinterpret_cast<std::uint32_t*>(rows[0]);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = inks ? rows[1] : rows[0];
    // A source in memory never suspends, so every call delivers its row.
    jpeg_read_scanlines(&info, &row, 1);
    if (inks) {
      for (JDIMENSION x = 0; x < info.output_width; ++x) {
        // Adobe's writers store inks inverted; others store them as they are.
        texels[x] = InkToColour(row + 4 * x, info.saw_Adobe_marker);
      }
    }
    sink.Row(texels);
  }
}

// The smallest of libjpeg's scales, in eighths, whose picture still covers wanted on both axes.
unsigned ReducedScale(TextureSize own, TextureSize wanted) {
  const auto covers = [](std::uint64_t size, unsigned eighths, std::uint64_t goal) {
    return (size * eighths + 7) / 8 >= goal;
  };
  unsigned eighths = 1;
  while (eighths < 8 && !(covers(own.width, eighths, wanted.width) &&
                          covers(own.height, eighths, wanted.height))) {
    ++eighths;
  }
  return eighths;
}

// Only plain data and the session live here, so jumping back from libjpeg skips no destructor.
void Decode(Session& session, Bytes file, PictureSink& sink) {
  jpeg_decompress_struct& info = session.info;
  if (setjmp(session.escape) != 0) return;
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  session.status = CheckDeclaredSize(info.image_width, info.image_height);
  if (!session.status.ok()) return;
  const TextureSize own{info.image_width, info.image_height};
  info.scale_num = ReducedScale(own, sink.TextureSizeFor(own));
  info.scale_denom = 8;
  const bool inks = info.num_components == 4;
  info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  session.status = sink.Begin(own, {info.output_width, info.output_height});
  if (!session.status.ok()) return;
  ReadRows(session, sink, inks);
  jpeg_finish_decompress(&info);
  session.status = sink.Finish();
}

}  // namespace

LoadStatus DecodeJpeg(Bytes file, PictureSink& sink) {
  const InterruptGuard interrupt;
  const auto session = std::make_unique<Session>();
  session->interrupt = &interrupt;
  Decode(*session, file, sink);
  return session->status;
}

}  // namespace quorvale::d3dx8
