#include "platform/d3dx8/linux/quiet_stderr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

// Present only in a build with a sanitizer runtime: where its reports are written.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace quorvale::d3dx8 {

namespace {

// When stderr already goes to /dev/null there is nothing to quiet, and whoever sent it there (a
// fuzzer that keeps its own reports on another descriptor, say) has sent the reports elsewhere.
bool GoesNowhere(int fd, int nowhere) {
  struct stat target {};
  struct stat null_device {};
  return fstat(fd, &target) == 0 && fstat(nowhere, &null_device) == 0 &&
         target.st_dev == null_device.st_dev && target.st_ino == null_device.st_ino;
}

void SendSanitizerReportsTo(int fd) {
  if (__sanitizer_set_report_fd != nullptr) {
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
  }
}
}  // namespace

QuietStderr::QuietStderr() {
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  if (GoesNowhere(STDERR_FILENO, nowhere)) {
    close(nowhere);
    return;
  }
  std::fflush(stderr);
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0) SendSanitizerReportsTo(saved_);
  if (saved_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
    SendSanitizerReportsTo(STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  close(nowhere);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  SendSanitizerReportsTo(STDERR_FILENO);
  close(saved_);
}

}  // namespace quorvale::d3dx8
