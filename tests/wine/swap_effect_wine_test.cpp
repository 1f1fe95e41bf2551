// The swap chain Wine's Direct3D 8 made for quorvale.exe is the windowed copy that waits for the
// display: the loop renders whenever no message waits, so presenting is what must limit the rate.
//
// Wine's swap chain names the effect it was given in one line of its Direct3D channel, where it
// notes that it has no handling of its own for it: effect 0x5 is its number for COPY_VSYNC.
// DISCARD, the effect the program asked for before, and COPY give no such line (both tried).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

constexpr char kWinesCopyVsyncLine[] = "wined3d_swapchain_init Unimplemented swap effect 0x5.";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

using SwapEffectOnWine = WineProgramTest;

TEST_F(SwapEffectOnWine, TheDevicesSwapChainIsTheCopyThatWaitsForTheDisplay) {
  std::filesystem::copy_file(QUORVALE_CAT_BMP, work_.File("cat.bmp"));
  // Wine's Direct3D notes only, which leave our stderr alone otherwise.
  ASSERT_NO_FATAL_FAILURE(StartProgram("QUORVALE_EXE", "-all,fixme+d3d"));
  ASSERT_NO_FATAL_FAILURE(FindWindow());
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame));
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0));
  EXPECT_EQ(Count(Stderr(), kWinesCopyVsyncLine), 1u) << "Wine's Direct3D notes:\n" << Stderr();
}

}  // namespace
}  // namespace quorvale::e2e
