// quorvale.exe on a display scaled to 150 % (a prefix whose LogPixels is 144): the program
// declares itself aware of the scale, so its window stays 512 x 512 device pixels and the
// picture comes out exact, never stretched by the system.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

// The query program's "name=value" lines.
std::map<std::string, std::string> Answers(const std::string& text) {
  std::map<std::string, std::string> answers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) answers[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return answers;
}

constexpr char kPerMonitorAware[] = "2";  // DPI_AWARENESS_PER_MONITOR_AWARE

using ProgramOnWineAt144Dpi = WineProgramTest;

// The query program carries the program's own manifest, so it is treated as the program is.
TEST_F(ProgramOnWineAt144Dpi, TheProgramIsTreatedAsPerMonitorAwareOnADisplayAt144Dpi) {
  const std::string query = Environment("QUORVALE_QUERY_EXE");
  ASSERT_FALSE(query.empty()) << "QUORVALE_QUERY_EXE is not set";
  const std::unique_ptr<ChildProcess> asked = Start(Launch({query, "dpi"}));
  ASSERT_TRUE(asked->Started());
  ASSERT_EQ(asked->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stderr();
  auto answers = Answers(Stdout());  // a missing answer reads as empty
  EXPECT_EQ(answers["system_dpi"], "144") << "the prefix is not at 144 DPI";
  EXPECT_EQ(answers["process_dpi_aware"], "1");
  EXPECT_EQ(answers["awareness"], kPerMonitorAware);
}

TEST_F(ProgramOnWineAt144Dpi, TheClientAreaIs512By512DevicePixelsAndThePictureIsExact) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  EXPECT_EQ(probe_->Size(), std::optional(std::make_pair(kClientSize, kClientSize)));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame));
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification),
                     {testing::Magnify(seed_, kMagnification)}, kWaits.step));
}

}  // namespace
}  // namespace quorvale::e2e
