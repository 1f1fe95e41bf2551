// quorvale-query.exe, test-only, built with quorvale.exe's own resources (so with its manifest):
// asks Windows what the Wine tests cannot see from the X side, and answers on stdout, one
// "name=value" line each.
//
//   quorvale-query dpi           how this process is treated for scaling: the manifest's effect
//   quorvale-query resources EXE what EXE carries: its manifest, its version strings, its icons;
//                                the icons' images are written as icon-<width>.bin in the current
//                                folder, to be compared with the icon file the build made
//   quorvale-query box TITLE     the texts of the message box titled TITLE, in UTF-8
#define _WIN32_WINNT 0x0A00  // the per-monitor awareness queries
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int ReportDpi() {
  const DPI_AWARENESS awareness =
      GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext());
  std::printf("process_dpi_aware=%d\n", IsProcessDPIAware() ? 1 : 0);
  std::printf("awareness=%d\n", static_cast<int>(awareness));
  std::printf("per_monitor_v2=%d\n",
              AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(),
                                           DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
                  ? 1
                  : 0);
  std::printf("system_dpi=%u\n", GetDpiForSystem());
  return 0;
}

std::string ResourceText(HMODULE module, LPCSTR type, LPCSTR name) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == NULL) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  return data == NULL ? std::string() : std::string(data, SizeofResource(module, found));
}

// The manifest, with every line break as \n so that it fits on one line.
void ReportManifest(HMODULE module) {
  std::string text = ResourceText(module, RT_MANIFEST, MAKEINTRESOURCEA(1));
  std::string escaped;
  for (char c : text) {
    if (c == '\n') {
      escaped += "\\n";
    } else if (c != '\r') {
      escaped += c;
    }
  }
  std::printf("manifest=%s\n", escaped.c_str());
}

void ReportVersion(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return;
  const char* names[] = {"ProductName", "ProductVersion", "FileVersion", "FileDescription",
                         "LegalCopyright"};
  for (const char* name : names) {
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
      std::printf("%s=%s\n", name, value);
    }
  }
}

#pragma pack(push, 2)
struct GroupIconEntry {  // one entry of an icon group resource
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

void ReportIcons(HMODULE module) {
  const std::string group = ResourceText(module, RT_GROUP_ICON, MAKEINTRESOURCEA(1));
  if (group.size() < 6) return;
  const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
  std::printf("icon_count=%u\n", count);
  for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= group.size(); ++i) {
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof(GroupIconEntry), sizeof entry);
    const int width = entry.width == 0 ? 256 : entry.width;
    const std::string image = ResourceText(module, RT_ICON, MAKEINTRESOURCEA(entry.id));
    std::printf("icon=%dx%d,%u bits\n", width, entry.height == 0 ? 256 : entry.height, entry.bits);
    const std::string file = "icon-" + std::to_string(width) + ".bin";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
      std::fwrite(image.data(), 1, image.size(), out);
      std::fclose(out);
    }
  }
}

int ReportResources(const char* path) {
  HMODULE module =
      LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == NULL) {
    std::fprintf(stderr, "%s: cannot be opened for its resources (error %lu)\n", path,
                 GetLastError());
    return 1;
  }
  ReportManifest(module);
  ReportVersion(path);
  ReportIcons(module);
  FreeLibrary(module);
  return 0;
}

BOOL CALLBACK PrintStaticText(HWND child, LPARAM) {
  char type[64] = "";
  GetClassNameA(child, type, sizeof type);
  wchar_t text[1024] = L"";
  const int length = GetWindowTextW(child, text, 1024);
  if (std::strcmp(type, "Static") != 0 || length == 0) return TRUE;
  char utf8[4096] = "";
  WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8 - 1, NULL, NULL);
  std::printf("text=%s\n", utf8);
  return TRUE;
}

int ReportBox(const char* title) {
  const HWND box = FindWindowA(NULL, title);
  if (box == NULL) {
    std::fprintf(stderr, "no window titled %s\n", title);
    return 1;
  }
  EnumChildWindows(box, PrintStaticText, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "dpi" && argc == 2) return ReportDpi();
  if (what == "resources" && argc == 3) return ReportResources(argv[2]);
  if (what == "box" && argc == 3) return ReportBox(argv[2]);
  std::fprintf(stderr, "usage: quorvale-query dpi | resources EXE | box TITLE\n");
  return 1;
}
