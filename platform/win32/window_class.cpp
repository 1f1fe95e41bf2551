/*
 * Keeps the registered window classes in a vector and looks them up by name or atom through one
 * pointer-sized argument, whose value tells which it is. Registering checks the record, then the
 * name, then whether an atom is left, and changes nothing when a check fails.
 */
#include "platform/win32/window_class.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/win32/same_name.h"

namespace quorvale::win32 {
namespace {

// A class name below 0x10000 is an atom, not a pointer.
bool IsAtom(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

ATOM AtomOf(LPCSTR name) { return static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)); }

// A null name counts as an atom here, so the test stops before its first character is read.
bool IsValidRecord(const WNDCLASSA& record) {
  return record.lpfnWndProc != nullptr && !IsAtom(record.lpszClassName) &&
         record.lpszClassName[0] != '\0';
}

}  // namespace

ATOM WindowClassRegistry::Register(const WNDCLASSA& record) {
  if (!IsValidRecord(record)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (Find(record.lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // ATOM has 16 bits: after 0xFFFF is handed out the counter wraps to 0 and stays there until
  // Clear.
  if (next_atom_ == 0) {  // every atom is taken
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const ATOM atom = next_atom_++;
  classes_.push_back(WindowClass{record.lpszClassName, atom, record.lpfnWndProc,
                                 record.hbrBackground, record.hCursor});
  return atom;
}

const WindowClass* WindowClassRegistry::Find(LPCSTR name_or_atom) const {
  const auto matches = [name_or_atom](const WindowClass& window_class) {
    if (IsAtom(name_or_atom)) return window_class.atom == AtomOf(name_or_atom);
    return SameName(window_class.name, name_or_atom);
  };
  const auto found = std::find_if(classes_.begin(), classes_.end(), matches);
  // Points into the vector, so a later Register or Clear can leave it dangling.
  return found == classes_.end() ? nullptr : &*found;
}

void WindowClassRegistry::Clear() {
  classes_.clear();
  next_atom_ = 0xC000;
}

}  // namespace quorvale::win32
