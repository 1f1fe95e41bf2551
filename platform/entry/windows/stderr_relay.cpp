#include "platform/entry/windows/stderr_relay.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/entry/windows/text.h"

namespace quorvale::entry {

namespace {

bool IsHandle(HANDLE handle) { return handle != NULL && handle != INVALID_HANDLE_VALUE; }

HANDLE CopyOf(HANDLE handle) {
  if (!IsHandle(handle)) return NULL;
  HANDLE copy = NULL;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return NULL;
  }
  return copy;
}

void PassOn(HANDLE original, const std::string& text) {
  if (original != NULL) {
    WriteToHandle(original, text);
    return;
  }
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (!line.empty()) MessageBoxW(NULL, WideFromUtf8(line).c_str(), L"MyApp", MB_ICONERROR);
}

// The program's narrow lines are in the ANSI code page; the user's names are UTF-8 here.
std::string Utf8FromAnsi(const std::string& text) { return Utf8FromWide(WideFromAnsi(text)); }

// The C runtime's stderr onto the pipe: a GUI program started without one has no descriptor
// behind it, so it gets one first.
void PointStderrAt(HANDLE write_end) {
  if (_fileno(stderr) < 0 || _get_osfhandle(_fileno(stderr)) == -1) {
    std::freopen("NUL", "w", stderr);
  }
  const int pipe_fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_BINARY);
  _dup2(pipe_fd, _fileno(stderr));
  _close(pipe_fd);
  std::setvbuf(stderr, NULL, _IONBF, 0);
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

}  // namespace

StderrRelay::StderrRelay(const StandInNames& names)
    : rewriter_(
          names, [this](const std::string& text) { PassOn(original_, text); }, Utf8FromAnsi) {
  original_ = CopyOf(GetStdHandle(STD_ERROR_HANDLE));
  HANDLE write_end = NULL;
  if (!CreatePipe(&read_end_, &write_end, NULL, 0)) return;
  PointStderrAt(write_end);
  thread_ = CreateThread(NULL, 0, Relay, this, 0, NULL);
}

StderrRelay::~StderrRelay() {
  std::fflush(stderr);
  // The last write end: closing it ends the thread's reading.
  _close(_fileno(stderr));
  SetStdHandle(STD_ERROR_HANDLE, original_);
  if (thread_ != NULL) {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (read_end_ != NULL) CloseHandle(read_end_);
}

DWORD WINAPI StderrRelay::Relay(void* self) {
  auto* relay = static_cast<StderrRelay*>(self);
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(relay->read_end_, buffer, sizeof buffer, &count, NULL) && count > 0) {
    relay->rewriter_.Feed(buffer, count);
  }
  relay->rewriter_.Finish();
  return 0;
}

}  // namespace quorvale::entry
