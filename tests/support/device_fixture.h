// A fixture that runs the program's own start-up, frame and teardown headlessly: the real
// InitDevice and InitSceneResources on the software device, a cat.bmp written into a private
// working folder, a fake clock, and a check that teardown leaves no platform object alive.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "tests/support/bmp_writer.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::testing {

class ProgramTest : public ::testing::Test {
 protected:
  // Any handle will do: a window without a presentation target presents headlessly.
  static inline HWND const kWindow = reinterpret_cast<HWND>(std::uintptr_t{0x51});

  void SetUp() override;
  void TearDown() override;

  // Writes the picture as cat.bmp and starts the device and the scene resources.
  void Start(const Pixels& picture);
  // One frame as the main loop renders it, at the given clock reading.
  void FrameAt(DWORD now);

  Pixels RenderTarget(int index) const;  // what render target index holds
  Pixels Presented() const;              // the last frame presented, alpha forced opaque
  // The picture the current render target holds, magnified as the display shows it.
  Pixels CurrentTarget() const;

  const ScratchFolder scratch_;
  const std::filesystem::path folder_ = scratch_.path();

 private:
  std::filesystem::path previous_folder_;
  DWORD now_ = 0;
};

}  // namespace quorvale::testing
