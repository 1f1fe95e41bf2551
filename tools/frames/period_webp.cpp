#include "tools/frames/period_webp.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

namespace quorvale::frames {

namespace {

std::string EncoderError(WebPAnimEncoder* encoder) {
  const char* text = WebPAnimEncoderGetError(encoder);
  return text != nullptr && *text != '\0' ? text : "the encoder gave no reason";
}

// The window's pixels with the ignored top byte made opaque, as the WebP picture's ARGB.
std::string ImportFrame(const Image& frame, WebPPicture& picture) {
  picture.use_argb = 1;
  picture.width = frame.width;
  picture.height = frame.height;
  if (!WebPPictureAlloc(&picture)) return "out of memory for a frame of period.webp";
  for (int y = 0; y < frame.height; ++y) {
    const std::uint32_t* from = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width;
    std::uint32_t* to = picture.argb + static_cast<std::size_t>(y) * picture.argb_stride;
    std::transform(from, from + frame.width, to, [](std::uint32_t p) { return p | 0xFF000000u; });
  }
  return {};
}

}  // namespace

void PeriodAnimation::EncoderDeleter::operator()(WebPAnimEncoder* encoder) const {
  WebPAnimEncoderDelete(encoder);
}

PeriodAnimation::PeriodAnimation(int first_step, int last_step, int width, int height,
                                 const FrameTiming& timing)
    : first_step_(first_step),
      last_step_(last_step),
      timing_(timing),
      width_(width),
      height_(height) {
  WebPAnimEncoderOptions options;
  if (WebPAnimEncoderOptionsInit(&options)) {
    options.anim_params.loop_count = 0;  // for ever
    options.allow_mixed = 0;             // every frame lossless
    // Each step moves nearly every pixel, so a frame drawn over the one before saves nothing, and
    // looking for the part that changed only costs time.
    options.kmax = 1;
    encoder_.reset(WebPAnimEncoderNew(width, height, &options));
  }
  if (encoder_ == nullptr) error_ = "cannot make period.webp (no WebP encoder)";
}

PeriodAnimation::~PeriodAnimation() = default;

std::string PeriodAnimation::Add(int step, const Image& frame) {
  if (step < first_step_ || step > last_step_) return {};
  if (frame.width != width_ || frame.height != height_) {
    return "cannot put a frame of " + std::to_string(frame.width) + "x" +
           std::to_string(frame.height) + " into period.webp";
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
    return "the WebP library does not match its header";
  config.lossless = 1;
  config.exact = 1;  // keep every colour as it is
  // The least effort that still finds the repeats of a picture magnified four times: twice as
  // fast as the default, for a file a sixth larger.
  config.method = 0;
  config.quality = 50;
  std::string error = ImportFrame(frame, picture);
  if (error.empty() &&
      !WebPAnimEncoderAdd(encoder_.get(), &picture, timing_.Start(step - first_step_), &config)) {
    error = "cannot put step " + std::to_string(step) + " into period.webp (" +
            EncoderError(encoder_.get()) + ")";
  }
  WebPPictureFree(&picture);
  return error;
}

std::string PeriodAnimation::Encode(std::vector<std::uint8_t>& webp) {
  webp.clear();
  // The last frame ends a held second after it starts, which also gives a lone first frame one.
  const int end = timing_.End(last_step_ - first_step_);
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, end, nullptr) ||
      !WebPAnimEncoderAssemble(encoder_.get(), &data)) {
    return "cannot put the animation together (" + EncoderError(encoder_.get()) + ")";
  }
  webp.assign(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return {};
}

}  // namespace quorvale::frames
