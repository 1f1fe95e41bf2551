// What the frames tool's tests share: the project's cat in a private folder, and its frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {

// The name of step's PNG frame: step-000.png, ...
std::string FrameName(int step);

// The project's cat after steps steps of the map, computed here.
Pixels CatAfter(int steps);

// A private folder holding the project's cat as ./cat.bmp, for runs of quorvale-frames into
// ./frames.
class CatFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // A run that must succeed.
  ToolRun Run(const std::vector<std::string>& args) const;
  std::filesystem::path Out() const { return folder_.path() / "frames"; }
  Pixels Frame(int step) const;

  ScratchFolder folder_;
};

}  // namespace quorvale::testing
