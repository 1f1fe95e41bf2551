// The one retry of a start: only a start that ends at once with exit code 1, silent and without a
// window, is made again, and only once. Stand-in programs play Wine here, each run counted in a
// file, so that what the rule does is seen without Wine's flake, which cannot be summoned.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/picture.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/wine/wine_start.h"

namespace quorvale::e2e {
namespace {

struct RetryCase {
  const char* name;
  const char* script;  // run by sh, after it has noted the run in the file "runs"
  int runs;            // how often it runs in all
  bool stderr_kept = true;
};

class RetryRule : public ::testing::TestWithParam<RetryCase> {
 protected:
  XvfbServer xvfb_;
  XWindowProbe watch_{xvfb_.Display()};
  ScratchFolder work_;
};

TEST_P(RetryRule, RetriesOnlyAStartThatEndedAtOnceWithCodeOneAndSaidNothing) {
  ASSERT_TRUE(watch_.Connected()) << "Xvfb did not start";
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"-c", std::string("echo run >> runs; ") + GetParam().script};
  launch.working_directory = work_.path();
  if (GetParam().stderr_kept) launch.stderr_path = work_.File("stderr.txt");
  const int retries_before = WineStartRetries();
  const auto child = StartOnWine(launch, watch_);
  ASSERT_TRUE(child->Started());
  child->WaitForExit(milliseconds{5000});
  std::string runs = ReadFile(work_.File("runs"));
  EXPECT_EQ(static_cast<int>(runs.size() / 4), GetParam().runs);
  EXPECT_EQ(WineStartRetries() - retries_before, GetParam().runs - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RetryRule,
    ::testing::Values(
        // Wine's own failure, once and again: retried once, and then the test sees it.
        RetryCase{"AtOnceCodeOneSilent", "exit 1", 2}, RetryCase{"AtOnceOtherCode", "exit 2", 1},
        RetryCase{"AtOnceCodeZero", "exit 0", 1},
        RetryCase{"AtOnceCodeOneWithAReason", "echo 'cat.bmp: no such file' >&2; exit 1", 1},
        RetryCase{"CodeOneAfterHalfASecond", "sleep 0.7; exit 1", 1},
        // Nothing can be said about what went to /dev/null.
        RetryCase{"AtOnceCodeOneStderrUnknown", "exit 1", 1, false},
        RetryCase{"KilledAtOnce", "kill -9 $$", 1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quorvale::e2e
