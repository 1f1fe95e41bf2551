// ReadWholeFile over the Win32 file calls, with the same causes as on Linux.
#include "platform/d3dx8/read_file.h"

#include <windows.h>

#include <string>

namespace quorvale::d3dx8 {

namespace {

// The system's text for an error, without the line break it ends with.
std::string SystemText(DWORD error) {
  char text[256] = "";
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                error, 0, text, sizeof(text), NULL);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(error);
  return std::string(text, length);
}

// The folder the path was looked up in, as the user would look for it.
std::string FolderOf(const char* path) {
  char full[MAX_PATH];
  char* name = nullptr;
  const DWORD length = GetFullPathNameA(path, MAX_PATH, full, &name);
  if (length == 0 || length >= MAX_PATH || name == nullptr || name == full) {
    return "the current directory";
  }
  std::string folder(full, static_cast<std::size_t>(name - full));
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
    folder.pop_back();
  }
  return folder;
}

LoadStatus OpenFailure(const char* path, DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return NoSuchFile(FolderOf(path));
  }
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return IsADirectory();
  }
  return Unreadable(SystemText(error));
}

LoadStatus ReadSome(HANDLE file, std::uint8_t* into, std::size_t want, std::size_t& got) {
  DWORD count = 0;
  if (!ReadFile(file, into, static_cast<DWORD>(want), &count, NULL)) {
    return Unreadable(SystemText(GetLastError()));
  }
  got = count;
  return Loaded();
}

}  // namespace

LoadStatus ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                         std::uint64_t max_bytes) {
  bytes.clear();
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return IsADirectory();
  }
  const OwnedFile file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, NULL),
                       INVALID_HANDLE_VALUE, CloseHandle);
  if (!file.is_open()) return OpenFailure(path, GetLastError());
  // A pipe or a device has no size to check in advance, and may never end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return Unreadable("not a regular file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return Unreadable(SystemText(GetLastError()));
  return ReadOpenFile(static_cast<std::uint64_t>(size.QuadPart), max_bytes, bytes,
                      [&file](std::uint8_t* into, std::size_t want, std::size_t& got) {
                        return ReadSome(file.get(), into, want, got);
                      });
}

}  // namespace quorvale::d3dx8
