// The process's own calls: GetStdHandle and GetModuleHandleA; Sleep is each system's own
// (linux/sleep.cpp, web/sleep.cpp).
//
// GetStdHandle: on Linux a process always has its three descriptors unless its parent closed
// them, and then it has no such stream, as a Windows program started without a console. A stream
// closed at start stays "none" after the guard filled its number with /dev/null.
#include <fcntl.h>
#include <unistd.h>
#include <windows.h>

#include "platform/kernel32/closed_std_streams.h"

namespace {

constexpr DWORD kStdInputHandle = static_cast<DWORD>(-10);
constexpr DWORD kStdOutputHandle = static_cast<DWORD>(-11);

// Handles that stand for the descriptors: distinct, non-null and never INVALID_HANDLE_VALUE.
HANDLE HandleFor(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd + 1)); }

}  // namespace

HANDLE WINAPI GetStdHandle(DWORD nStdHandle) {
  int fd = -1;
  if (nStdHandle == kStdInputHandle) fd = STDIN_FILENO;
  if (nStdHandle == kStdOutputHandle) fd = STDOUT_FILENO;
  if (nStdHandle == STD_ERROR_HANDLE) fd = STDERR_FILENO;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const bool closed = quorvale::kernel32::StdStreamClosedAtStart(fd) || fcntl(fd, F_GETFD) == -1;
  return closed ? nullptr : HandleFor(fd);
}

// The program is one module, so every lookup of the module itself gets the same handle.
namespace {
char program_module_token;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName != nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // no other module is loaded by name
    return nullptr;
  }
  return reinterpret_cast<HMODULE>(&program_module_token);
}
