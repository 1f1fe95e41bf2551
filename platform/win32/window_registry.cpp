/*
 * Owns the windows in a map keyed by handle; lookups hand out bare pointers, which dangle once
 * Remove or Clear has destroyed the window.
 */
#include "platform/win32/window_registry.h"

namespace quorvale::win32 {

HWND WindowRegistry::Add(std::unique_ptr<Window> window) {
  // Read before the move below, which leaves window null.
  const HWND handle = window->Handle();
  windows_.emplace(handle, std::move(window));
  return handle;
}

Window* WindowRegistry::Find(HWND handle) const {
  const auto found = windows_.find(handle);
  return found == windows_.end() ? nullptr : found->second.get();
}

Window* WindowRegistry::FindByNative(const NativeWindow* native) const {
  for (const auto& [handle, window] : windows_) {
    if (&window->Native() == native) return window.get();
  }
  return nullptr;
}

// A separate list, so adding or removing windows while walking it doesn't upset the walk.
std::vector<Window*> WindowRegistry::All() const {
  std::vector<Window*> all;
  for (const auto& [handle, window] : windows_) all.push_back(window.get());
  return all;
}

void WindowRegistry::Remove(HWND handle) {
  // Taken out first, so that nothing finds the window while it is being torn down.
  auto node = windows_.extract(handle);
}

void WindowRegistry::Clear() {
  while (!windows_.empty()) Remove(windows_.begin()->first);
}

}  // namespace quorvale::win32
