#include "platform/entry/linux/program_child.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel32/closed_std_streams.h"

namespace quorvale::entry {

namespace {

volatile sig_atomic_t g_child = 0;
pid_t g_launcher = 0;

// A close request meant for the program reaches it: the launcher is the process the user sees.
void ForwardToChild(int signal_number) {
  if (g_child > 0) ::kill(static_cast<pid_t>(g_child), signal_number);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void HandleEndingSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : kEndingSignals) ::sigaction(signal_number, &action, nullptr);
}

// Held back from the fork until the child's number is known, so none is lost on the way.
void BlockEndingSignals(bool block) {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  ::sigprocmask(block ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}

[[noreturn]] void BecomeTheProgram(int pipe_write_end) {
  HandleEndingSignals(SIG_DFL);
  BlockEndingSignals(false);
  ::dup2(pipe_write_end, STDERR_FILENO);
  ::close(pipe_write_end);
  // Its stderr is the pipe now, even when the launcher's was closed: the launcher decides where
  // its lines go.
  kernel32::NoteStdStreamGiven(STDERR_FILENO);
  // The launcher's end, SIGKILL included, closes the window too.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != g_launcher) std::_Exit(1);  // the launcher was gone before that
  char noCommandLine[] = "";
  std::fflush(stdout);
  std::exit(WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW));
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    done += static_cast<std::size_t>(count);
  }
}

// Where stderr went nowhere, the failure goes to a box, as the program would show it: once the
// program has ended and its folder is gone.
struct Relayed {
  bool to_box = false;
  std::vector<std::string> box_lines;
};

void PassOn(const std::string& text, Relayed& relayed) {
  if (!relayed.to_box) {
    WriteAll(STDERR_FILENO, text);
    return;
  }
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) relayed.box_lines.push_back(line);
}

Relayed RelayLines(int pipe_read_end, const StandInNames& names) {
  Relayed relayed;
  relayed.to_box = GetStdHandle(STD_ERROR_HANDLE) == NULL;
  LineRewriter rewriter(names, [&relayed](const std::string& text) { PassOn(text, relayed); });
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(pipe_read_end, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    rewriter.Feed(buffer, static_cast<std::size_t>(count));
  }
  rewriter.Finish();
  return relayed;
}

// The box the program would have shown, titled as its own; without a display there is none,
// and nowhere else to say it.
void ShowInBoxes(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MyApp", line.c_str(), nullptr);
  }
}

ChildEnd WaitForChild(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return ChildEnd{};
  }
  ChildEnd end;
  if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
    end.exit_code = 128 + end.signal;
  } else {
    end.exit_code = WEXITSTATUS(status);
  }
  return end;
}

}  // namespace

ChildEnd RunProgramAsChild(const StandInNames& names) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "quorvale: cannot start the program (%s)\n", std::strerror(errno));
    return ChildEnd{};
  }
  HandleEndingSignals(ForwardToChild);
  BlockEndingSignals(true);
  std::fflush(nullptr);
  g_launcher = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    BecomeTheProgram(ends[1]);
  }
  g_child = child;
  BlockEndingSignals(false);
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    std::fprintf(stderr, "quorvale: cannot start the program (%s)\n", std::strerror(errno));
    return ChildEnd{};
  }
  const Relayed relayed = RelayLines(ends[0], names);
  ::close(ends[0]);
  ChildEnd end = WaitForChild(child);
  // The launcher answers SIGTERM again while a box waits.
  HandleEndingSignals(SIG_DFL);
  end.box_lines = relayed.box_lines;
  return end;
}

void EndLikeTheChild(const ChildEnd& end) {
  ShowInBoxes(end.box_lines);
  if (end.signal != 0) {
    ::signal(end.signal, SIG_DFL);
    ::raise(end.signal);
  }
  std::exit(end.exit_code);
}

}  // namespace quorvale::entry
