// What the tests of the program on Linux and on Wine share: the program's picture, a private X
// server and folder, finding the program's window, and watching it until it shows a picture
// (every capture on the way must be black or one of the pictures allowed before it).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/x_window_probe.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::e2e {

// What a window shows before its first frame.
bool AllBlack(const Pixels& picture);

struct Watch {
  milliseconds timeout;
  milliseconds poll;
  // Names the pictures a failure leaves behind, beside the test's own name.
  std::string label = "shown";
};

// Polls until the window shows expected, and gives the time of the capture that showed it. A
// capture that is neither black nor allowed fails at once; both pictures are then left behind.
void WaitForPicture(XWindowProbe& probe, const Pixels& expected, const std::vector<Pixels>& allowed,
                    const Watch& watch, std::chrono::steady_clock::time_point* seen = nullptr);

// The caption every build of the program gives its window.
inline constexpr char kCaption[] =
    "Quorvale - [Left-click]:Shoot [Right-Drag]:Camera Control [SPACE]:reset";

// How long each wait may take, for each way of running the program.
struct Waits {
  int window_ms;
  milliseconds first_frame;
  milliseconds step;  // the step is due a little over 3 s after the seed
  milliseconds exit;
  milliseconds poll;
};

// The program on Linux, and under Wine, which starts slower and draws through Mesa.
inline constexpr Waits kLinuxWaits{.window_ms = 15000,
                                   .first_frame = milliseconds{15000},
                                   .step = milliseconds{8000},
                                   .exit = milliseconds{15000},
                                   .poll = milliseconds{50}};
inline constexpr Waits kWineWaits{.window_ms = 30000,
                                  .first_frame = milliseconds{20000},
                                  .step = milliseconds{10000},
                                  .exit = milliseconds{20000},
                                  .poll = milliseconds{40}};

class ProgramWindowTest : public ::testing::Test {
 protected:
  explicit ProgramWindowTest(const Waits& waits) : waits_(waits) {}
  void SetUp() override;  // the seed read from the project's cat.bmp, the server and the folder

  // After the program has started: connects to the server and waits for the program's window.
  void FindWindow();
  // The window's caption, and a client area fixed at the size the program shows.
  void ExpectTheCaptionAndAFixedClientArea();
  // Once the seed is shown, a close request ends the program with exit code 0.
  void ExpectTheCloseRequestToEndItWithExitCodeZero();
  void WaitForPicture(const Pixels& expected, const std::vector<Pixels>& allowed,
                      std::chrono::milliseconds timeout,
                      std::chrono::steady_clock::time_point* seen = nullptr);
  std::string Stderr() const { return testing::ReadFile(work_.File("stderr.txt")); }

  XvfbServer xvfb_;
  testing::ScratchFolder work_;
  Pixels seed_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<XWindowProbe> probe_;
  std::string picture_label_ = "shown";  // names the pictures a failure leaves behind

 private:
  Waits waits_;
};

}  // namespace quorvale::e2e
