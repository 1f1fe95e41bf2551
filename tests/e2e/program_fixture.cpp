/*
 * Checks the program's window from outside, by capturing it again and again until it shows the
 * wanted picture. SetUp loads the seed and checks the server and the folder; a test then starts
 * its program, and FindWindow connects the probe that the later checks read through. The member
 * WaitForPicture passes that probe and the fixture's poll interval and label to the free function,
 * which does the comparing.
 */
#include "tests/e2e/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace quorvale::e2e {

bool AllBlack(const Pixels& picture) {
  return std::all_of(picture.values.begin(), picture.values.end(),
                     [](std::uint32_t pixel) { return pixel == 0; });
}

void WaitForPicture(XWindowProbe& probe, const Pixels& expected, const std::vector<Pixels>& allowed,
                    const Watch& watch, std::chrono::steady_clock::time_point* seen) {
  using std::chrono::steady_clock;
  const auto deadline = steady_clock::now() + watch.timeout;
  Pixels last;
  while (steady_clock::now() < deadline) {
    // Taken before the capture, so the time handed back through seen is when that capture began,
    // without the time spent reading the window.
    const auto taken = steady_clock::now();
    const std::optional<Pixels> shown = probe.Capture();
    ASSERT_TRUE(shown.has_value()) << "the window cannot be read";
    last = *shown;
    if (last == expected) {
      if (seen != nullptr) *seen = taken;
      return;
    }
    // An earlier picture only means the wait goes on. With the seed allowed and step 1 expected, a
    // capture of the seed polls again, while step 2 or a half-drawn frame fails at once instead of
    // running into the timeout.
    const bool known =
        AllBlack(last) || std::find(allowed.begin(), allowed.end(), last) != allowed.end();
    ASSERT_TRUE(known) << testing::Difference(last, expected, watch.label);
    std::this_thread::sleep_for(watch.poll);
  }
  FAIL() << "never shown: " << testing::Difference(last, expected, watch.label);
}

void ProgramWindowTest::SetUp() {
  const auto seed = LoadBmp(QUORVALE_CAT_BMP);
  ASSERT_TRUE(seed.has_value()) << QUORVALE_CAT_BMP;
  ASSERT_EQ(seed->width, kMapSize);
  ASSERT_EQ(seed->height, kMapSize);
  seed_ = *seed;
  ASSERT_FALSE(xvfb_.Display().empty()) << "Xvfb did not start";
  ASSERT_FALSE(work_.path().empty());
}

void ProgramWindowTest::FindWindow() {
  // Needs program_ to be set already, because the window is looked up by that process's id.
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->Connected());
  ASSERT_TRUE(probe_->WaitForWindowOf(program_->Pid(), waits_.window_ms))
      << "no window; stderr: " << Stderr();
}

void ProgramWindowTest::ExpectTheCaptionAndAFixedClientArea() {
  EXPECT_EQ(probe_->NetWmName(), std::optional<std::string>(kCaption));
  EXPECT_EQ(probe_->WmName(), std::optional<std::string>(kCaption));
  EXPECT_EQ(probe_->Size(), std::optional(std::make_pair(kClientSize, kClientSize)));
  const auto hints = probe_->NormalHints();
  ASSERT_TRUE(hints.has_value());
  EXPECT_TRUE(hints->has_min);
  EXPECT_TRUE(hints->has_max);
  EXPECT_EQ(hints->min_width, kClientSize);
  EXPECT_EQ(hints->min_height, kClientSize);
  EXPECT_EQ(hints->max_width, kClientSize);
  EXPECT_EQ(hints->max_height, kClientSize);
}

void ProgramWindowTest::ExpectTheCloseRequestToEndItWithExitCodeZero() {
  // Waiting for the seed first means the request reaches a program that is already drawing, not
  // one still starting.
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, waits_.first_frame));
  const auto asked = steady_clock::now();
  probe_->RequestClose();
  const std::optional<int> code = program_->WaitForExit(waits_.exit);
  const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - asked);
  RecordProperty("close_to_exit_ms", std::to_string(took.count()));
  EXPECT_EQ(code, std::optional<int>(0)) << "stderr: " << Stderr();
}

void ProgramWindowTest::WaitForPicture(const Pixels& expected, const std::vector<Pixels>& allowed,
                                       std::chrono::milliseconds timeout,
                                       std::chrono::steady_clock::time_point* seen) {
  // The qualifier is needed: inside the class, the member of the same name hides the free
  // function.
  e2e::WaitForPicture(*probe_, expected, allowed, {timeout, waits_.poll, picture_label_}, seen);
}

}  // namespace quorvale::e2e
