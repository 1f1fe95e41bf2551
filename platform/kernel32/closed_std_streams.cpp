#include "platform/kernel32/closed_std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace quorvale::kernel32 {
namespace {

constexpr int kStdStreams = 3;

std::array<bool, kStdStreams>& ClosedAtStart() {
  static std::array<bool, kStdStreams> closed{};
  return closed;
}

// open() gives the lowest free number, so the closed ones are filled in order.
void FillWithNull(int fd) {
  const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (opened >= 0 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

// Before the initialisers of default priority, which are all the others.
[[gnu::constructor(101)]] void GuardAtStart() { GuardClosedStdStreams(); }

}  // namespace

void GuardClosedStdStreams() {
  for (int fd = 0; fd < kStdStreams; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    ClosedAtStart()[static_cast<std::size_t>(fd)] = true;
    FillWithNull(fd);
  }
}

bool StdStreamClosedAtStart(int fd) {
  return fd >= 0 && fd < kStdStreams && ClosedAtStart()[static_cast<std::size_t>(fd)];
}

void NoteStdStreamGiven(int fd) {
  if (fd >= 0 && fd < kStdStreams) ClosedAtStart()[static_cast<std::size_t>(fd)] = false;
}

}  // namespace quorvale::kernel32
