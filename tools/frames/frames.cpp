/*
 * Encodes pictures into a byte vector by giving SDL's savers a stream whose callbacks write to
 * memory. Each public function brings its input to a surface, and Encode converts that to RGB24,
 * sets up the stream and runs the saver passed to it.
 */
#include "tools/frames/frames.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>

namespace quorvale::frames {

namespace {

// An SDL stream that writes into a growing byte vector.
struct MemoryStream {
  // Not owned: the caller's vector, which has to outlive the stream.
  std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

MemoryStream& StreamOf(SDL_RWops* ops) {
  return *static_cast<MemoryStream*>(ops->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* ops) { return static_cast<Sint64>(StreamOf(ops).bytes->size()); }

Sint64 StreamSeek(SDL_RWops* ops, Sint64 offset, int whence) {
  MemoryStream& stream = StreamOf(ops);
  // The last case is RW_SEEK_END, counted from the bytes written so far.
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                              : StreamSize(ops);
  // SDL_SetError returns -1, which is how a seek reports failure.
  if (base + offset < 0) return SDL_SetError("seek before the start of the PNG data");
  stream.position = static_cast<std::size_t>(base + offset);
  return base + offset;
}

size_t StreamWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  MemoryStream& stream = StreamOf(ops);
  const std::size_t length = size * count;
  // Grows only for what passes the end, so a saver can seek back and patch a header: 4 bytes
  // written at position 2 of 100 leave the size at 100.
  if (stream.bytes->size() < stream.position + length) {
    stream.bytes->resize(stream.position + length);
  }
  const auto* from = static_cast<const std::uint8_t*>(data);
  std::copy(from, from + length,
            stream.bytes->begin() + static_cast<std::ptrdiff_t>(stream.position));
  stream.position += length;
  // SDL expects the number of objects written, not of bytes.
  return count;
}

// The stream is for writing only, so a read yields nothing.
size_t StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int StreamClose(SDL_RWops*) { return 0; }

struct RwDeleter {
  // SDL_FreeRW frees the structure alone and does not call its close callback.
  void operator()(SDL_RWops* ops) const { SDL_FreeRW(ops); }
};

using Saver = int (*)(SDL_Surface* surface, SDL_RWops* ops, int free_ops);

// Three bytes a pixel and no alpha channel, whatever the surface held.
std::string Encode(SDL_Surface* surface, Saver save, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const SurfacePtr rgb(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0)
                               : nullptr);
  const std::unique_ptr<SDL_RWops, RwDeleter> ops(SDL_AllocRW());
  if (rgb == nullptr || ops == nullptr) return SDL_GetError();
  MemoryStream stream{&bytes};
  ops->size = StreamSize;
  ops->seek = StreamSeek;
  ops->read = StreamRead;
  ops->write = StreamWrite;
  ops->close = StreamClose;
  ops->hidden.unknown.data1 = &stream;
  // The 0 tells the saver not to free the stream, which ops already owns and would otherwise free
  // twice.
  if (save(rgb.get(), ops.get(), 0) != 0) return SDL_GetError();
  return {};
}

}  // namespace

std::string EncodePng(SDL_Surface* surface, std::vector<std::uint8_t>& png) {
  return Encode(surface, IMG_SavePNG_RW, png);
}

std::string EncodePng(const Image& image, std::vector<std::uint8_t>& png) {
  const SurfacePtr wrapped = WrapImage(image);
  if (wrapped == nullptr) return SDL_GetError();
  return EncodePng(wrapped.get(), png);
}

std::string EncodeBmp(const Image& image, std::vector<std::uint8_t>& bmp) {
  const SurfacePtr wrapped = WrapImage(image);
  if (wrapped == nullptr) return SDL_GetError();
  return Encode(wrapped.get(), SDL_SaveBMP_RW, bmp);
}

}  // namespace quorvale::frames
