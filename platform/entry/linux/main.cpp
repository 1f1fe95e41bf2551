// The process entry on Linux, as the platform's start-up code would do it: the launcher with the
// arguments, then WinMain with this module's handle and no command line, as the program reads
// none.
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/entry/launcher.h"
#include "platform/entry/linux/program_child.h"
#include "platform/entry/linux/stand_in_folder.h"

namespace quorvale::entry {

void PrintToStdout(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void PrintToStderr(const std::string& text) { std::fputs(text.c_str(), stderr); }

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
  EndLikeTheChild(end);
}

}  // namespace quorvale::entry

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return quorvale::entry::Launch(arguments);
}
