#include "tools/frames/program_session.h"

#include <d3d8.h>

#include <cstdint>

#include "app/frame.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "platform/common/presentation.h"
#include "platform/seams/clock_seam.h"
#include "tools/frames/picture_check.h"
#include "tools/frames/state_reader.h"

namespace quorvale::frames {

namespace {

// Any handle will do: the window layer never saw it, so it has no presentation target.
HWND const kHeadlessWindow = reinterpret_cast<HWND>(std::uintptr_t{0xF4A3E5});

}  // namespace

ProgramSession::ProgramSession() {
  seams::SetClock([this] { return now_; });
  g_bFirstFrame = true;
  g_CurrentIndex = 0;
  g_LastIterationTime = 0;
}

ProgramSession::~ProgramSession() {
  Teardown();
  seams::SetClock({});
  platform::ForgetHeadlessFrames();
}

std::string ProgramSession::StartDevice() {
  if (FAILED(InitDevice(kHeadlessWindow))) return "cannot create a device for rendering";
  return {};
}

std::string ProgramSession::LoadScene(const std::string& picture) {
  SceneStep failedStep = kSceneLoadPicture;
  const HRESULT hr = InitSceneResources(g_pDevice, &failedStep);
  if (SUCCEEDED(hr)) return {};
  const bool loaded = failedStep != kSceneLoadPicture;
  return (loaded ? std::string("cannot create the render targets") : picture) + ": " +
         LoaderReason(hr);
}

void ProgramSession::RenderAt(DWORD now) {
  now_ = now;
  RenderOneFrame();
}

bool ProgramSession::ReadState(Image& state) const {
  return frames::ReadState(g_pRenderSurface[g_CurrentIndex], state);
}

bool ProgramSession::ReadPresented(Image& frame) const {
  const platform::HeadlessFrame* presented = platform::LastHeadlessFrame(kHeadlessWindow);
  if (presented == nullptr) return false;
  frame.width = presented->width;
  frame.height = presented->height;
  frame.pixels = presented->pixels;
  return true;
}

}  // namespace quorvale::frames
