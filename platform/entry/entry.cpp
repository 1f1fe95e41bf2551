// The process entry, as the platform's start-up code would do it: WinMain with this module's
// handle. The command line is not passed on; the program reads none.
#include <windows.h>

int main() {
  char noCommandLine[] = "";
  return WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW);
}
