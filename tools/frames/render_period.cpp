#include "tools/frames/render_period.h"

#include "gfx/globals.h"
#include "tools/frames/picture_check.h"
#include "tools/frames/picture_folder.h"

namespace quorvale::frames {

namespace {
constexpr DWORD kFrameMs = kIterationIntervalMs + 1;  // the program steps only after more than this
}  // namespace

std::string PeriodRenderer::Start(const std::string& picture) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  error = PictureLoadFailure(g_pDevice, picture);
  if (!error.empty()) return picture + ": " + error;
  const PictureFolder folder(picture);  // only while the program loads: it reads the file once
  if (!folder.error().empty()) return folder.error();
  return session_.LoadScene(picture);
}

std::string PeriodRenderer::Start(const Image& picture, const std::string& name) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  const PictureFolder folder(picture);
  if (!folder.error().empty()) return folder.error();
  return session_.LoadScene(name);
}

std::string PeriodRenderer::Render(int steps, const StepSink& sink) {
  Image state;
  Image frame;
  std::string error;
  for (int step = 0; step <= steps && error.empty(); ++step) {
    session_.RenderAt(static_cast<DWORD>(step) * kFrameMs);
    if (!session_.ReadState(state) || !session_.ReadPresented(frame)) {
      return "step " + std::to_string(step) + ": the device gave no picture to read";
    }
    error = sink(step, state, frame);
  }
  return error;
}

}  // namespace quorvale::frames
