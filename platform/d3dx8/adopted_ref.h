// Ownership of a reference that a creating call handed over (Direct3DCreate8, CreateTexture, a
// WIC factory's Create...): it is adopted as it is, never AddRef'd, and released once when the
// owner goes.
#pragma once

#include <d3d8.h>

#include <memory>

namespace quorvale::d3dx8 {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using AdoptedRef = std::unique_ptr<Interface, Releaser>;

}  // namespace quorvale::d3dx8
