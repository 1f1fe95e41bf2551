/*
 * Launches Xvfb with the write end of a pipe and turns the number read from the other end into a
 * display name, so "99" becomes ":99". A failed pipe, launch or read leaves the name empty.
 */
#include "tests/e2e/xvfb_server.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace quorvale::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

// Xvfb writes the display number and a newline once it is ready; EOF means it gave up.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop recheck the deadline; a timeout or an interrupted
    // poll just tries again.
    if (poll(&waiting, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return {};
    if (c == '\n') return number;
    number.push_back(c);
  }
  return {};
}

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  ChildLaunch launch;
  launch.program = "/usr/bin/Xvfb";
  launch.arguments = {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp"};
  launch.arguments.insert(launch.arguments.end(), screen.begin(), screen.end());
  launch.keep_fd = fds[1];
  server_ = std::make_unique<ChildProcess>(launch);
  // The parent's copy must go before reading, or a server that dies would never produce EOF here.
  close(fds[1]);
  const std::string number = server_->Started() ? ReadDisplayNumber(fds[0]) : std::string();
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop() {
  if (server_) server_->Terminate();
}

}  // namespace quorvale::e2e
