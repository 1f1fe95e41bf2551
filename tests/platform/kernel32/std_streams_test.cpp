// A standard stream the parent closed: still "none" to GetStdHandle, and its number taken by
// /dev/null, so that no file or socket opened later gets it. Run in a child process, which starts
// with its streams closed as a program would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include "platform/kernel32/closed_std_streams.h"

namespace quorvale::kernel32_test {
namespace {

constexpr DWORD kStdInputHandle = static_cast<DWORD>(-10);
constexpr DWORD kStdOutputHandle = static_cast<DWORD>(-11);

// Each check that fails sets its bit in the child's exit code.
enum Fault {
  kStderrReported = 1 << 0,
  kStdinReported = 1 << 1,
  kStdoutMissing = 1 << 2,
  kNumberLeftFree = 1 << 3,
  kFileTookANumber = 1 << 4,
  kSocketTookANumber = 1 << 5,
};

int ChildChecks() {
  close(STDIN_FILENO);
  close(STDERR_FILENO);
  kernel32::GuardClosedStdStreams();
  int faults = 0;
  if (GetStdHandle(STD_ERROR_HANDLE) != nullptr) faults |= kStderrReported;
  if (GetStdHandle(kStdInputHandle) != nullptr) faults |= kStdinReported;
  if (GetStdHandle(kStdOutputHandle) == nullptr) faults |= kStdoutMissing;
  if (fcntl(STDIN_FILENO, F_GETFD) == -1 || fcntl(STDERR_FILENO, F_GETFD) == -1) {
    faults |= kNumberLeftFree;
  }
  const int file = open("/dev/null", O_RDONLY);
  if (file >= 0 && file <= STDERR_FILENO) faults |= kFileTookANumber;
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket_fd >= 0 && socket_fd <= STDERR_FILENO) faults |= kSocketTookANumber;
  return faults;
}

TEST(ClosedStdStreams, StayNoneAndNothingOpenedLaterTakesTheirNumbers) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(ChildChecks());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (bits of Fault): " << WEXITSTATUS(status);
}

}  // namespace
}  // namespace quorvale::kernel32_test
