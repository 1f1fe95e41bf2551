/*
 * Runs the program's global start-up, frame and teardown code inside one test at a time. SetUp
 * moves into the scratch folder and installs the fake clock, Start creates the device and scene,
 * FrameAt renders, and TearDown undoes it all. The working folder, clock and device globals are
 * process-wide, so they must be restored before the next test.
 */
#include "tests/support/device_fixture.h"

#include <d3d8.h>

#include "app/frame.h"
#include "gfx/device.h"
#include "gfx/globals.h"
#include "gfx/resources.h"
#include "map/renderer.h"
#include "platform/seams/clock_seam.h"
#include "platform/seams/objects_seam.h"
#include "platform/seams/presentation_seam.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/surface_pixels.h"

namespace quorvale::testing {

void ProgramTest::SetUp() {
  ASSERT_EQ(seams::LiveObjectCount(), 0) << "an earlier test leaked platform objects";
  previous_folder_ = std::filesystem::current_path();
  ASSERT_FALSE(folder_.empty()) << "no scratch folder";
  std::filesystem::current_path(folder_);
  RestartMap();  // the next frame seeds, and the schedule starts from it
  g_bQuit = 0;
  seams::SetClock([this] { return now_; });
}

void ProgramTest::TearDown() {
  Teardown();
  EXPECT_EQ(seams::LiveObjectCount(), 0) << "teardown left platform objects alive";
  // The installed clock captures this fixture, so it is replaced before the fixture is destroyed.
  seams::SetClock({});
  seams::ForgetHeadlessFrames();
  std::filesystem::current_path(previous_folder_);
}

void ProgramTest::Start(const Pixels& picture) {
  // The relative name lands in the scratch folder that SetUp made current.
  WriteBmp24("cat.bmp", picture);
  ASSERT_EQ(InitDevice(kWindow), S_OK);
  ASSERT_EQ(InitSceneResources(g_pDevice), S_OK);
}

void ProgramTest::FrameAt(DWORD now) {
  // Set first, because the clock reads now_ while the frame renders.
  now_ = now;
  RenderOneFrame();
}

Pixels ProgramTest::RenderTarget(int index) const { return ReadSurface(g_pRenderSurface[index]); }

Pixels ProgramTest::Presented() const {
  const seams::WindowFrame* frame = seams::LastHeadlessFrame(kWindow);
  if (frame == nullptr) return {};
  return OpaqueRgb(Pixels{frame->width, frame->height, frame->pixels});
}

Pixels ProgramTest::CurrentTarget() const {
  return OpaqueRgb(Magnify(RenderTarget(static_cast<int>(g_CurrentIndex)), 4));
}

}  // namespace quorvale::testing
