/*
 * Sets the frames the tool wrote beside states computed by repeated CatMapStep; Run has to come
 * before Frame, which reads from ./frames.
 */
#include "tests/tools/cat_folder.h"

#include <cstdio>

#include "tests/tools/frames_output.h"

namespace quorvale::testing {

std::string FrameName(int step) {
  char name[32];
  // Pads to at least three digits: 7 gives step-007.png, 1000 gives step-1000.png.
  std::snprintf(name, sizeof name, "step-%03d.png", step);
  return name;
}

Pixels CatAfter(int steps) {
  Pixels state = ReadPicture(QUORVALE_CAT_BMP);
  for (int i = 0; i < steps; ++i) state = CatMapStep(state);
  return state;
}

void CatFolderTest::SetUp() {
  std::filesystem::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp");
}

ToolRun CatFolderTest::Run(const std::vector<std::string>& args) const {
  ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args, folder_.path());
  // A failed run is recorded but still returned, so the test goes on.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run;
}

Pixels CatFolderTest::Frame(int step) const { return ReadPicture(Out() / FrameName(step)); }

}  // namespace quorvale::testing
