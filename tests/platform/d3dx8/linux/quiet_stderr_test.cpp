// The decoder's chatter is kept off stderr while it runs, but a sanitizer's report is not: a fault
// inside a decoder must be seen by whoever runs the program, its tests or the fuzzer.
#include "platform/d3dx8/linux/quiet_stderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Present only in a build with a sanitizer runtime: prints a line where reports go.
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

namespace quorvale::d3dx8 {
namespace {

// Sends fd 2 to a scratch file for the test's length; what arrived there is read back.
class CapturedStderr {
 public:
  CapturedStderr() {
    char name[] = "/tmp/quiet-stderr-XXXXXX";
    file_ = mkstemp(name);
    path_ = name;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
  }
  ~CapturedStderr() {
    Restore();
    close(file_);
    std::remove(path_.c_str());
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string Text() {
    Restore();
    std::ifstream in(path_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  int file_ = -1;
  int saved_ = -1;
  std::string path_;
};

void WriteToFd2(const char* text) {
  ASSERT_GT(write(STDERR_FILENO, text, std::char_traits<char>::length(text)), 0);
}

TEST(QuietStderrTest, WhatTheDecoderPrintsIsDroppedAndStderrComesBack) {
  CapturedStderr captured;
  WriteToFd2("before\n");
  {
    const QuietStderr quiet;
    WriteToFd2("libpng warning: chatter\n");
    std::fprintf(stderr, "more chatter\n");
  }
  WriteToFd2("after\n");
  EXPECT_EQ(captured.Text(), "before\nafter\n");
}

TEST(QuietStderrTest, ASanitizerReportStillReachesTheRealStderr) {
  if (__sanitizer_report_error_summary == nullptr) GTEST_SKIP() << "no sanitizer in this build";
  CapturedStderr captured;
  {
    const QuietStderr quiet;
    __sanitizer_report_error_summary("SUMMARY: a fault inside the decoder");
  }
  EXPECT_NE(captured.Text().find("SUMMARY: a fault inside the decoder"), std::string::npos);
}

}  // namespace
}  // namespace quorvale::d3dx8
