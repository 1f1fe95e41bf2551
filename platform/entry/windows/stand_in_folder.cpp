#include "platform/entry/windows/stand_in_folder.h"

#include <string>
#include <vector>

#include "platform/entry/launcher.h"
#include "platform/entry/windows/text.h"

namespace quorvale::entry {

namespace {

const wchar_t kPrefix[] = L"quorvale-picture-";
constexpr std::size_t kUniquePart = 6;
const wchar_t kStandInName[] = L"cat.bmp";
// Lets a program that is not elevated make a link where the system is in developer mode.
constexpr DWORD kUnprivilegedLink = 0x2;

std::wstring TempRoot() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  // A length above MAX_PATH is the size the buffer would have needed, not text written, so it
  // counts as failure.
  std::wstring root(path, length > 0 && length <= MAX_PATH ? length : 0);
  while (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  return root.empty() ? L"." : root;
}

// The first call returns the size with the terminator, the second the length without it: for
// "C:\a.bmp" 9, then 8, so the resize drops the terminator. On failure the path comes back as
// given.
std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, NULL, NULL);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, &full[0], NULL);
  full.resize(written < length ? written : 0);
  return full.empty() ? path : full;
}

// "C:\pics\a.bmp" gives "C:\pics", but "Z:\a.bmp" keeps its backslash, because "Z:" alone means
// the current folder of that drive.
std::wstring FolderOf(const std::wstring& full) {
  const std::size_t cut = full.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return full;
  if (cut == 2 && full[1] == L':') return full.substr(0, 3);  // "Z:\"
  return full.substr(0, cut);
}

std::string SystemText(DWORD error) {
  wchar_t text[256] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                                error, 0, text, 256, NULL);
  // System messages end in a full stop and a line break; both go, as the text is put in
  // parentheses within a line.
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                        text[length - 1] == L' ' || text[length - 1] == L'.')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(error);
  return Utf8FromWide(std::wstring(text, length));
}

// Opened so that no one else may delete it while this handle lives.
HANDLE Hold(const std::wstring& folder) {
  // Leaving out FILE_SHARE_DELETE is what denies deletion; CreateFileW opens a folder only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  return CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
}

// Opening it for deletion fails while a run holds it.
bool NoRunHolds(const std::wstring& folder) {
  // This shares everything, so it does not itself clash with Hold's access; the DELETE it asks for
  // clashes with Hold's sharing. Any other failure to open also counts as held, and the folder is
  // left alone.
  const HANDLE handle = CreateFileW(
      folder.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

// A search that fails gives an empty list, just as an empty folder does.
std::vector<std::wstring> Names(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void RemoveStandIn(const std::wstring& folder) {
  const std::wstring stand_in = folder + L"\\" + kStandInName;
  // For a link these are the link's own attributes, not its target's.
  const DWORD attributes = GetFileAttributesW(stand_in.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // A link to a folder, or the empty folder that stands for one, goes as a folder; its target
  // stays.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    RemoveDirectoryW(stand_in.c_str());
  } else {
    DeleteFileW(stand_in.c_str());
  }
}

// Whether the stand-in reads as the picture: a link the system made may still lead nowhere (Wine's
// links to a path of another drive letter, say).
bool Readable(const std::wstring& stand_in) {
  const HANDLE file = CreateFileW(stand_in.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// A link, then a hard link, then a copy: the first that reads as the picture.
bool StandInForFile(const std::wstring& picture, const std::wstring& stand_in, DWORD& error) {
  // The target must be a full path: a relative one would be resolved from the link's folder.
  if (CreateSymbolicLinkW(stand_in.c_str(), picture.c_str(), kUnprivilegedLink)) {
    if (Readable(stand_in)) return true;
    // The name must be free again, since neither the hard link nor the copy replaces an existing
    // file.
    DeleteFileW(stand_in.c_str());
  }
  if (CreateHardLinkW(stand_in.c_str(), picture.c_str(), NULL)) {
    if (Readable(stand_in)) return true;
    DeleteFileW(stand_in.c_str());
  }
  if (CopyFileW(picture.c_str(), stand_in.c_str(), TRUE)) return true;
  // Only the copy's error is reported; a link that cannot be made just leads to the next way.
  error = GetLastError();
  return false;
}

// A picture that is missing stays missing; one that is a folder gets a folder, read as one.
bool StandIn(const std::wstring& picture, const std::wstring& stand_in, DWORD& error) {
  const DWORD attributes = GetFileAttributesW(picture.c_str());
  // The folder then stays empty and the run goes on, so the program meets the missing file itself.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return StandInForFile(picture, stand_in, error);
  if (CreateDirectoryW(stand_in.c_str(), NULL)) return true;
  error = GetLastError();
  return false;
}

// A fresh folder of our name, or an empty name.
std::wstring MakeFolder(const std::wstring& root, DWORD& error) {
  const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  // Process id and clock make runs start from different seeds; a clash is still caught by
  // CreateDirectoryW, which fails on an existing name.
  unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring name = kPrefix;
    for (std::size_t i = 0; i < kUniquePart; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The upper bits are used because the low bits of such a generator repeat quickly. A value
      // of 100 gives 100 % 36 = 28, the letter '2'.
      name += kLetters[(seed >> 16) % 36];
    }
    const std::wstring folder = root + L"\\" + name;
    if (CreateDirectoryW(folder.c_str(), NULL)) return folder;
    error = GetLastError();
    // Another name helps only against a clash; any other error would recur.
    if (error != ERROR_ALREADY_EXISTS) return std::wstring();
  }
  return std::wstring();
}

// Call it after entering the folder: the name is read back from the system, so that it matches the
// spelling the child's lines use.
StandInNames NamesFor(const std::string& picture, const std::wstring& full) {
  StandInNames names;
  wchar_t current[MAX_PATH + 1];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, current);
  std::wstring folder(current, length <= MAX_PATH ? length : 0);
  // Longer than 3 spares a drive root such as "C:\", whose backslash belongs to it.
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  names.folder = Utf8FromWide(folder);
  names.separator = '\\';
  names.picture = picture;
  names.picture_path = Utf8FromWide(full);
  names.picture_folder = Utf8FromWide(FolderOf(full));
  return names;
}

}  // namespace

std::optional<StandInFolder> StandInFolder::Make(const std::string& picture) {
  // Resolved before the current directory changes, as a relative name is meant from where the user
  // started.
  const std::wstring full = FullPath(WideFromUtf8(picture));
  const std::wstring root = TempRoot();
  DWORD error = 0;
  const std::wstring folder = MakeFolder(root, error);
  if (folder.empty()) {
    PrintToStderr("quorvale: cannot make a private folder in " + Utf8FromWide(root) + " (" +
                  SystemText(error) + ")\n");
    return std::nullopt;
  }
  const HANDLE hold = Hold(folder);
  if (!StandIn(full, folder + L"\\" + kStandInName, error)) {
    // Our own hold would block the removal too, so it is closed first.
    if (hold != INVALID_HANDLE_VALUE) CloseHandle(hold);
    RemoveDirectoryW(folder.c_str());
    PrintToStderr(picture + ": cannot be read (" + SystemText(error) + ")\n");
    return std::nullopt;
  }
  SetCurrentDirectoryW(folder.c_str());
  return StandInFolder(folder, hold, NamesFor(picture, full));
}

StandInFolder::StandInFolder(std::wstring path, HANDLE hold, StandInNames names)
    : path_(std::move(path)), hold_(hold), names_(std::move(names)) {}

StandInFolder::StandInFolder(StandInFolder&& other) noexcept
    : path_(std::move(other.path_)), hold_(other.hold_), names_(std::move(other.names_)) {
  // The moved-from object must neither close the handle nor remove the folder; its destructor
  // stops at an empty path.
  other.hold_ = INVALID_HANDLE_VALUE;
  other.path_.clear();
}

StandInFolder::~StandInFolder() {
  if (path_.empty()) return;
  // Out of the folder first: Windows deletes no folder that is a process's current one.
  SetCurrentDirectoryW(TempRoot().c_str());
  RemoveStandIn(path_);
  if (hold_ != INVALID_HANDLE_VALUE) CloseHandle(hold_);
  RemoveDirectoryW(path_.c_str());
}

void RemoveLeftoverStandInFolders() {
  const std::wstring root = TempRoot();
  for (const std::wstring& name : Names(root, std::wstring(kPrefix) + L"*")) {
    // The pattern also matches longer names; ours are exactly 17 + 6 = 23 characters.
    if (name.size() != std::wstring(kPrefix).size() + kUniquePart) continue;
    const std::wstring folder = root + L"\\" + name;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // A link bearing our name is skipped, so the sweep never reaches into the folder it points to.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || !NoRunHolds(folder)) {
      continue;
    }
    const std::vector<std::wstring> inside = Names(folder, L"*");
    // Anything besides a lone cat.bmp means the folder is not purely ours, and nothing in it is
    // touched.
    if (inside.size() > 1 || (inside.size() == 1 && inside[0] != kStandInName)) continue;
    RemoveStandIn(folder);
    RemoveDirectoryW(folder.c_str());
  }
}

}  // namespace quorvale::entry
