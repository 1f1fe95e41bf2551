// Registered window classes: what each window of a class takes from it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorvale::win32 {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  WNDPROC procedure = nullptr;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
};

class WindowClassRegistry {
 public:
  // The new class's atom, or 0 with the last error set: ERROR_INVALID_PARAMETER for a record
  // without a procedure or a name, ERROR_CLASS_ALREADY_EXISTS for a name already taken.
  ATOM Register(const WNDCLASSA& record);
  // A class by name (compared without case, as the platform does) or by atom; null if unknown.
  const WindowClass* Find(LPCSTR name_or_atom) const;
  void Clear();

 private:
  std::vector<WindowClass> classes_;
  ATOM next_atom_ = 0xC000;  // where the platform's class atoms start
};

}  // namespace quorvale::win32
