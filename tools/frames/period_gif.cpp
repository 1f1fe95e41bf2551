/*
 * Collects frames as lists of colour numbers and, once all are in, writes them through giflib into
 * a byte vector as one GIF with a single palette. Add leads to Keep, which numbers a frame's
 * colours in colours_ and either appends it to shown_ or lengthens the last entry. Encode leads to
 * Assemble, which chooses the palette from the colours of the whole run, and on to Write. Steps
 * have to be added in rising order, and all of them before Encode.
 */
#include "tools/frames/period_gif.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <new>

namespace quorvale::frames {

namespace {

// giflib calls this for its output; UserData is the vector that Write gave to EGifOpen. Returning
// the full length reports success, as giflib takes a smaller count for a failed write.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

std::string GifError(int code) {
  if (code == E_GIF_ERR_NOT_ENOUGH_MEM) return "out of memory";
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "giflib gave no reason";
}

// giflib takes only palettes of 2, 4, ... 256 entries; the rest is black and never used.
int PaletteSize(std::size_t colours) {
  // Doubles from 2 until the colours fit: 1 colour gives 2, 5 give 8, and 256 stay 256.
  int size = 2;
  while (static_cast<std::size_t>(size) < colours) size *= 2;
  return size;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

std::unique_ptr<ColorMapObject, MapDeleter> ColourMap(const GifPalette& palette) {
  std::vector<GifColorType> colours(static_cast<std::size_t>(PaletteSize(palette.colours.size())),
                                    GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    const std::uint32_t rgb = palette.colours[i];
    // Each cast keeps the lowest byte, so 0x123456 becomes 0x12, 0x34, 0x56 and anything above the
    // red byte is dropped.
    colours[i] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8),
                  static_cast<GifByteType>(rgb)};
  }
  return std::unique_ptr<ColorMapObject, MapDeleter>(
      GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
}

// The application extension that makes viewers play it again and again.
bool PutLoopForEver(GifFileType* gif) {
  const char kApplication[] = "NETSCAPE2.0";
  GifByteType loop[3] = {1, 0, 0};  // sub-block 1: a loop count of 0, for ever
  // Eleven bytes hold the identifier without the terminating null of the string, which must not
  // reach the file.
  GifByteType application[11];
  std::memcpy(application, kApplication, sizeof application);
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The delay is in hundredths of a second and applies to the image written next, so this goes
// before PutPixels. Each image covers the whole canvas, so nothing needs clearing between frames.
bool PutDelay(GifFileType* gif, int delay_cs) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
         GIF_OK;
}

// The whole canvas, row by row, as palette indexes.
bool PutPixels(GifFileType* gif, int width, int height, const std::vector<std::uint16_t>& colours,
               const std::vector<std::uint8_t>& index) {
  // The null colour map makes the image use the file's global palette.
  if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) return false;
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    const std::uint16_t* from = colours.data() + static_cast<std::size_t>(y) * width;
    // Two steps lead to the palette: if a pixel has colour number 300 and index[300] is 7, 7 is
    // written.
    for (int x = 0; x < width; ++x) row[x] = index[from[x]];
    if (EGifPutLine(gif, row.data(), width) != GIF_OK) return false;
  }
  return true;
}

// Closes the file when Write returns early; the result is dropped because an error is already
// being reported.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
  }
};

}  // namespace

PeriodGif::PeriodGif(int first_step, int last_step, const FrameTiming& timing)
    : first_step_(first_step), last_step_(last_step), timing_(timing) {}

// The GIF keeps every frame until the end, so it is the first to run out of memory on a long run
// or a large map; that is said as such, in place of an abort.
std::string PeriodGif::Add(int step, const Image& frame) {
  try {
    return Keep(step, frame);
  } catch (const std::bad_alloc&) {
    return "cannot keep step " + std::to_string(step) + " for period.gif (out of memory)";
  }
}

std::string PeriodGif::Encode(std::vector<std::uint8_t>& gif, GifColours& colours) const {
  try {
    return Assemble(gif, colours);
  } catch (const std::bad_alloc&) {
    gif.clear();
    return "cannot make period.gif (out of memory)";
  }
}

std::string PeriodGif::Keep(int step, const Image& frame) {
  // Steps outside the range count as success, so the caller may pass every frame, also after EndAt
  // has brought the end forward.
  if (step < first_step_ || step > last_step_) return {};
  const int index = step - first_step_;
  std::vector<std::uint16_t> numbered;
  if (!colours_.Number(frame, numbered)) return "period.gif: too many colours to count";
  // If step 2 repeats step 1 in a run of 0 to 3, the entries cover 0 to 0, 1 to 2 and 3 to 3.
  if (!shown_.empty() && shown_.back().colours == numbered) {
    shown_.back().last = index;
    return {};
  }
  // Write uses this one size for all entries, so the frames must share it.
  width_ = frame.width;
  height_ = frame.height;
  shown_.push_back({std::move(numbered), index, index});
  return {};
}

// The delay is the difference between two points on the timeline, not a length rounded by itself,
// so the delays of successive entries add up to the whole running time. The last entry has no
// following start and takes the end time.
int PeriodGif::DelayCs(const Shown& shown) const {
  const int last = last_step_ - first_step_;
  const int end = shown.last == last ? timing_.End(last, 10) : timing_.Start(shown.last + 1, 10);
  return end - timing_.Start(shown.first, 10);
}

std::string PeriodGif::Assemble(std::vector<std::uint8_t>& gif, GifColours& colours) const {
  gif.clear();
  GifPalette palette;
  std::string error =
      shown_.empty() ? "period.gif has no frames" : ChoosePalette(colours_, palette);
  if (!error.empty()) return error;
  colours = {palette.colours.size(), colours_.colours().size(), palette.quantised};
  return Write(palette, gif);
}

std::string PeriodGif::Write(const GifPalette& palette, std::vector<std::uint8_t>& gif) const {
  const auto map = ColourMap(palette);
  int code = 0;
  std::unique_ptr<GifFileType, GifCloser> file(EGifOpen(&gif, AppendBytes, &code));
  if (map == nullptr || file == nullptr) return "cannot start period.gif (" + GifError(code) + ")";
  // Has to come before the screen description, which writes the version into the header; the loop
  // and delay extensions belong to GIF89a.
  EGifSetGifVersion(file.get(), true);
  const bool animated = shown_.size() > 1;  // one frame is a still picture, with no timing
  bool written = EGifPutScreenDesc(file.get(), width_, height_, 8, 0, map.get()) == GIF_OK &&
                 (!animated || PutLoopForEver(file.get()));
  const std::vector<std::uint8_t> index = PaletteIndexes(colours_, palette);
  for (const Shown& shown : shown_) {
    // After a failure the remaining calls are skipped, so the error reported below is that of the
    // call that failed.
    written = written && (!animated || PutDelay(file.get(), DelayCs(shown))) &&
              PutPixels(file.get(), width_, height_, shown.colours, index);
  }
  if (!written) return "cannot write period.gif (" + GifError(file->Error) + ")";
  // Closing writes the end of the file and can fail too, so it is done here, where the result is
  // seen; release keeps GifCloser from closing it a second time.
  if (EGifCloseFile(file.release(), &code) != GIF_OK) {
    return "cannot finish period.gif (" + GifError(code) + ")";
  }
  return {};
}

}  // namespace quorvale::frames
