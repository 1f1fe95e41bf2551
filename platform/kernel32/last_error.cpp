#include "platform/kernel32/last_error.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quorvale::kernel32 {
namespace {

// Trivially destructible, so that a late call from another static's destructor stays safe.
struct KeptError {
  DWORD code = ERROR_SUCCESS;
  std::array<char, 256> reason{};
};

KeptError& Kept() {
  static KeptError kept;
  return kept;
}

const char* GenericText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS:
      return "the operation completed successfully";
    case ERROR_FILE_NOT_FOUND:
      return "the file was not found";
    case ERROR_ACCESS_DENIED:
      return "access is denied";
    case ERROR_HANDLE_EOF:
      return "the end of the file was reached";
    case ERROR_INVALID_PARAMETER:
      return "a parameter is not valid";
    case kErrorInvalidWindowHandle:
      return "the window handle is not valid";
    case ERROR_CANNOT_FIND_WND_CLASS:
      return "no window class of that name is registered";
    case ERROR_CLASS_ALREADY_EXISTS:
      return "a window class of that name is already registered";
    case ERROR_NO_DISPLAY:
      return "no display is available";
    default:
      return nullptr;
  }
}

// The kept reason when it belongs to code, else the generic text of code (null when unknown).
const char* TextFor(DWORD code) {
  const KeptError& kept = Kept();
  if (code == kept.code && kept.reason[0] != '\0') return kept.reason.data();
  return GenericText(code);
}

}  // namespace

void SetLastErrorWithReason(DWORD code, std::string_view reason) {
  KeptError& kept = Kept();
  kept.code = code;
  const std::size_t length = std::min(reason.size(), kept.reason.size() - 1);
  std::copy_n(reason.data(), length, kept.reason.data());
  kept.reason[length] = '\0';
}

}  // namespace quorvale::kernel32

using quorvale::kernel32::Kept;
using quorvale::kernel32::TextFor;

DWORD WINAPI GetLastError() { return Kept().code; }

void WINAPI SetLastError(DWORD dwErrCode) {
  quorvale::kernel32::SetLastErrorWithReason(dwErrCode, {});
}

// Writes the text of dwMessageId, cut to fit nSize with its NUL; returns its length without the
// NUL.
DWORD WINAPI FormatMessageA(DWORD dwFlags, const void*, DWORD dwMessageId, DWORD, LPSTR lpBuffer,
                            DWORD nSize, void*) {
  const char* text = (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 ? TextFor(dwMessageId) : nullptr;
  if (text == nullptr || lpBuffer == nullptr || nSize == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t length = std::min<std::size_t>(std::strlen(text), nSize - 1);
  std::memcpy(lpBuffer, text, length);
  lpBuffer[length] = '\0';
  return static_cast<DWORD>(length);
}
