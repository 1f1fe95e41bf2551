/*
 * Start brings up the device, puts the picture in a folder the program can load from and loads the
 * scene. Render then sets the clock for one step at a time, reads both images back and hands them
 * to the sink. Errors travel as text, where empty means success.
 */
#include "tools/frames/render_period.h"

#include "gfx/globals.h"
#include "tools/frames/picture_check.h"

namespace quorvale::frames {

namespace {
constexpr DWORD kFrameMs = kIterationIntervalMs + 1;  // the program steps only after more than this
}  // namespace

std::string PeriodRenderer::Start(const std::string& picture) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  error = PictureOpenFailure(g_pDevice, picture);
  if (!error.empty()) return picture + ": " + error;
  folder_.emplace(std::filesystem::path(picture));
  return Load(picture);
}

std::string PeriodRenderer::Start(const Image& picture, const std::string& name) {
  std::string error = session_.StartDevice();
  if (!error.empty()) return error;
  folder_.emplace(picture);
  return Load(name);
}

// The program reads cat.bmp from the current directory, once.
std::string PeriodRenderer::Load(const std::string& name) {
  if (!folder_->error().empty()) return folder_->error();
  const CurrentDirectory inside(folder_->path());
  if (!inside.error().empty()) return inside.error();
  return session_.LoadScene(name);
}

std::string PeriodRenderer::Render(int steps, const StepSink& sink) {
  // Both images are reused for every step, so a sink that keeps one must copy it.
  Image state;
  Image frame;
  std::string error;
  // The upper bound is included: steps = 2 calls the sink for 0, 1 and 2, at 0, kFrameMs and 2 *
  // kFrameMs.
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
