// What every test of quorvale.exe on Wine shares: the prefix and the rasteriser from ctest, the
// program started in the test's folder, and a prefix left with no process of the test's behind.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/program_fixture.h"
#include "tests/wine/wine_start.h"

namespace quorvale::e2e {

inline constexpr const Waits& kWaits = kWineWaits;

class WineProgramTest : public ProgramWindowTest {
 protected:
  WineProgramTest() : ProgramWindowTest(kWaits) { picture_label_ = Environment("GALLIUM_DRIVER"); }

  void SetUp() override;
  void TearDown() override;

  // Wine running arguments in the test's folder, stderr (and stdout) kept there as files.
  ChildLaunch Launch(std::vector<std::string> arguments, const std::string& debug = "-all") const;
  // The .exe that the environment variable names, started in the test's folder.
  void StartProgram(const std::string& exe_variable = "QUORVALE_EXE",
                    const std::string& debug = "-all");
  // The same, beside a copy of the project's cat.bmp, and its window found.
  void StartAndFindWindow(const std::string& exe_variable = "QUORVALE_EXE");
  std::string Stdout() const { return testing::ReadFile(work_.File("stdout.txt")); }
  // A program under Wine, started with the one retry of Wine's own failure.
  std::unique_ptr<ChildProcess> Start(const ChildLaunch& launch) {
    return StartOnWine(launch, *watch_);
  }

 private:
  std::unique_ptr<XWindowProbe> watch_;  // connected from the start of the test to its end
};

}  // namespace quorvale::e2e
