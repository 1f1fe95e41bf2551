// The one place in this library that allocates platform objects. Each object starts with one
// reference, owned by the caller, and deletes itself through RefCounted when the last one goes.
#pragma once

#include <new>
#include <utility>

namespace quorvale::platform {

// Null when memory runs out: no exception leaves the platform interface.
template <class T, class... Args>
T* MakeObject(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace quorvale::platform
