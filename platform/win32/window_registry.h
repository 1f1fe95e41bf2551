// The living windows, by handle. A handle is only ever used after it was found here.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/window.h"

namespace quorvale::win32 {

class WindowRegistry {
 public:
  HWND Add(std::unique_ptr<Window> window);
  // Null for a handle that is not (or no longer) a window.
  Window* Find(HWND handle) const;
  // The window whose native side is native; null for none.
  Window* FindByNative(const NativeWindow* native) const;
  std::vector<Window*> All() const;
  // Destroys the window; its native window goes with it.
  void Remove(HWND handle);
  void Clear();

 private:
  std::map<HWND, std::unique_ptr<Window>> windows_;
};

}  // namespace quorvale::win32
