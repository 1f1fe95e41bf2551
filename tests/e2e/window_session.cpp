/*
 * Runs one program at a time on an X server that the constructor starts, next to the reference
 * pictures a test compares its window with. Launch() comes first, because the Find methods and
 * Stderr() use the process and folder it creates. A Find call then makes the probe that Probe()
 * hands out. Each Launch() drops the earlier probe, process and folder.
 */
#include "tests/e2e/window_session.h"

#include <filesystem>

namespace quorvale::e2e {

StepPictures::StepPictures(int steps) {
  const std::optional<Pixels> seed = LoadBmp(QUORVALE_CAT_BMP);
  // Without a seed the list stays empty: Count() is 0 and Step() has no valid index.
  if (!seed) return;
  Pixels state = *seed;
  for (int step = 0; step <= steps; ++step) {
    steps_.push_back(testing::Magnify(state, kMagnification));
    // The map works on the unmagnified state; only the stored copies are enlarged. With steps = 3
    // four pictures are kept, the seed at index 0.
    state = testing::CatMapStep(state);
  }
}

std::optional<int> StepPictures::StepOf(const Pixels& shown) const {
  for (std::size_t step = 0; step < steps_.size(); ++step) {
    if (steps_[step] == shown) return static_cast<int>(step);
  }
  return std::nullopt;
}

WindowSession::WindowSession(const Surroundings& surroundings) : xvfb_(surroundings.screen) {
  if (surroundings.window_manager && !xvfb_.Display().empty()) {
    window_manager_ = std::make_unique<WindowManager>(xvfb_.Display());
  }
}

bool WindowSession::Ready() const {
  return !xvfb_.Display().empty() && (window_manager_ == nullptr || window_manager_->Running());
}

void WindowSession::Launch(const Start& start) {
  probe_.reset();
  program_.reset();
  work_ = std::make_unique<ScratchFolder>();
  if (start.with_picture) std::filesystem::copy_file(QUORVALE_CAT_BMP, work_->File("cat.bmp"));
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.working_directory = work_->path();
  launch.set = {{"DISPLAY", xvfb_.Display()}};
  launch.set.insert(launch.set.end(), start.environment.begin(), start.environment.end());
  launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  // Written even when stderr is closed, so that Stderr() reads as empty.
  WriteFile(work_->File("stderr.txt"), "");
  launch.stderr_path = start.stderr_closed ? "" : work_->File("stderr.txt");
  openbox_alongside_.reset();
  if (start.openbox_alongside) {
    openbox_alongside_ = std::make_unique<ChildProcess>(OpenboxLaunch(xvfb_.Display()));
  }
  // Nothing waits between the two starts, so the program may map its window while openbox is still
  // starting.
  program_ = std::make_unique<ChildProcess>(launch);
}

bool WindowSession::FindWindow(int timeout_ms) {
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  return probe_->Connected() && program_->Started() &&
         probe_->WaitForWindowOf(program_->Pid(), timeout_ms);
}

bool WindowSession::FindWindowNamed(const std::string& name, int timeout_ms) {
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  return probe_->Connected() && probe_->WaitForWindowNamed(name, timeout_ms);
}

}  // namespace quorvale::e2e
