/*
 * Converts between UTF-16 and narrow text by measuring first and filling second, and writes UTF-8
 * text to a handle in the form its receiver needs.
 */
#include "platform/entry/windows/text.h"

#include <windows.h>

namespace quorvale::entry {

namespace {

std::wstring Widen(UINT code_page, const std::string& text) {
  // The system call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::wstring();
  // Passing the byte count keeps the terminator out of the result: "é" in UTF-8 is 2 bytes and
  // gives length 1.
  const int length =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), NULL, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

}  // namespace

std::string Utf8FromWide(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         NULL, 0, NULL, NULL);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length,
                      NULL, NULL);
  return text;
}

std::wstring WideFromUtf8(const std::string& text) { return Widen(CP_UTF8, text); }

std::wstring WideFromAnsi(const std::string& text) { return Widen(CP_ACP, text); }

void WriteToHandle(void* handle, const std::string& text) {
  DWORD mode = 0;
  // Succeeds only for a console, so it tells one from a file or a pipe.
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = WideFromUtf8(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, NULL);
    return;
  }
  std::size_t done = 0;
  // WriteFile may take only part of the bytes, so the rest is offered again; an error or a write
  // of 0 bytes ends the loop, dropping what remains.
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   NULL) ||
        written == 0) {
      return;
    }
    done += written;
  }
}

}  // namespace quorvale::entry
