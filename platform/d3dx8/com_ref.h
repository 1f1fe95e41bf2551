// Ownership of one reference to a platform object: released when the owner goes.
#pragma once

#include <d3d8.h>

#include <memory>

namespace quorvale::d3dx8 {

struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComRef = std::unique_ptr<Interface, Releaser>;

}  // namespace quorvale::d3dx8
