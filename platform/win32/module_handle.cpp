// The program is one module, so every lookup of the module itself gets the same handle.
#include <windows.h>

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
