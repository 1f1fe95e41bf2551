/*
 * Supplies the set of paths found under a root, the set an install should give, and a live run of
 * the program. Both sets hold paths relative to a root, so a caller can compare them directly once
 * it has added any prefix. The run builds server, child and window probe in that order, and they
 * are torn down in reverse, so the display outlives both of its users.
 */
#include "tests/install/installed_program.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/x_window_probe.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::install {

namespace fs = std::filesystem;
using e2e::kLinuxWaits;

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  std::error_code error;
  // Errors in opening or advancing go to error and end the walk, so a root that does not exist
  // gives an empty set.
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    // is_directory() follows links, so the second test is what keeps a link to a folder in the
    // set; the walk does not descend into it.
    if (!it->is_directory() || it->is_symlink()) {
      files.insert(fs::relative(it->path(), root).string());
    }
  }
  return files;
}

std::set<std::string> InstalledFiles() {
  std::set<std::string> files = {
      "bin/quorvale",
      "bin/quorvale-frames",
      "share/quorvale/cat.bmp",
      "share/applications/quorvale.desktop",
      "share/man/man6/quorvale.6.gz",
      "share/man/man1/quorvale-frames.1.gz",
      "share/doc/quorvale/README.md",
      "share/doc/quorvale/copyright",
      "share/doc/quorvale/changelog.gz",
  };
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    files.insert("share/icons/hicolor/" + square + "/apps/quorvale.png");
  }
  return files;
}

void ExpectTheCatAndItsFirstStep(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const fs::path& folder) {
  const auto seed = e2e::LoadBmp(QUORVALE_CAT_BMP);
  ASSERT_TRUE(seed.has_value());
  e2e::XvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().empty()) << "Xvfb did not start";
  e2e::ChildLaunch launch;
  launch.program = program;
  launch.arguments = arguments;
  launch.working_directory = folder.string();
  launch.set = {{"DISPLAY", xvfb.Display()}};
  // Inherited values could turn SDL away from the private X server, or load other libraries than
  // an installed program would find.
  launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH"};
  const testing::ScratchFolder logs;
  launch.stderr_path = logs.File("stderr.txt");
  e2e::ChildProcess child(launch);
  ASSERT_TRUE(child.Started());
  e2e::XWindowProbe probe(xvfb.Display());
  ASSERT_TRUE(probe.Connected());
  ASSERT_TRUE(probe.WaitForWindowNamed(e2e::kCaption, kLinuxWaits.window_ms))
      << "no window; stderr: " << testing::ReadFile(logs.File("stderr.txt"));
  const e2e::Pixels seeded = testing::Magnify(*seed, e2e::kMagnification);
  // A fatal failure in a helper returns only from that helper; the macro ends this function as
  // well.
  ASSERT_NO_FATAL_FAILURE(
      e2e::WaitForPicture(probe, seeded, {}, {kLinuxWaits.first_frame, kLinuxWaits.poll}));
  ASSERT_NO_FATAL_FAILURE(
      e2e::WaitForPicture(probe, testing::Magnify(testing::CatMapStep(*seed), e2e::kMagnification),
                          {seeded}, {kLinuxWaits.step, kLinuxWaits.poll}));
  probe.RequestClose();
  EXPECT_EQ(child.WaitForExit(kLinuxWaits.exit), std::optional<int>(0))
      << testing::ReadFile(logs.File("stderr.txt"));
  // Even with exit code 0, a single warning on stderr fails the run.
  EXPECT_EQ(testing::ReadFile(logs.File("stderr.txt")), "");
}

}  // namespace quorvale::install
