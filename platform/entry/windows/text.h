// Text at the launcher's Windows edge: UTF-16 from the system, UTF-8 inside, the ANSI code page
// where the program's own narrow lines come from.
#pragma once

#include <string>

namespace quorvale::entry {

std::string Utf8FromWide(const std::wstring& wide);
std::wstring WideFromUtf8(const std::string& text);
std::wstring WideFromAnsi(const std::string& text);

// To a standard handle: UTF-16 to a console, UTF-8 bytes to a file or a pipe.
void WriteToHandle(void* handle, const std::string& text);

}  // namespace quorvale::entry
