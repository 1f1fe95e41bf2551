// The process entry on Windows, in front of the program's WinMain: the command line in UTF-16
// (what a picture dropped on the .exe arrives as), then WinMain with this module's handle and no
// command line, as the program reads none.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/entry/launcher.h"
#include "platform/entry/windows/program_child.h"
#include "platform/entry/windows/stand_in_folder.h"
#include "platform/entry/windows/text.h"

namespace quorvale::entry {

namespace {

bool IsHandle(HANDLE handle) { return handle != NULL && handle != INVALID_HANDLE_VALUE; }

// Started from the file manager, a GUI program has neither stream: the text goes to a box.
void Print(DWORD stream, const std::string& text, UINT box_style) {
  const HANDLE handle = GetStdHandle(stream);
  if (IsHandle(handle)) {
    std::fflush(stream == STD_ERROR_HANDLE ? stderr : stdout);
    WriteToHandle(handle, text);
    return;
  }
  MessageBoxW(NULL, WideFromUtf8(text).c_str(), L"quorvale", box_style);
}

}  // namespace

void PrintToStdout(const std::string& text) { Print(STD_OUTPUT_HANDLE, text, MB_ICONINFORMATION); }

void PrintToStderr(const std::string& text) { Print(STD_ERROR_HANDLE, text, MB_ICONERROR); }

int RunProgramInCurrentFolder() {
  char noCommandLine[] = "";
  return WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW);
}

int RunProgramOnPicture(const std::string& picture) {
  RemoveLeftoverStandInFolders();
  ChildEnd end;
  {
    std::optional<StandInFolder> folder = StandInFolder::Make(picture);
    if (!folder) return 1;
    end = RunProgramAsChild(folder->Names());
  }
  ShowInBoxes(end.box_lines);
  return end.exit_code;
}

}  // namespace quorvale::entry

int wmain(int argc, wchar_t** argv) {
  // The launcher's own child: the program, in the folder it was started in.
  if (quorvale::entry::IsTheProgramsChild()) return quorvale::entry::RunProgramInCurrentFolder();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(quorvale::entry::Utf8FromWide(argv[i]));
  return quorvale::entry::Launch(arguments);
}
