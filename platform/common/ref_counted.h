// Reference counting for every platform object, with a count of the living ones so that a test
// can prove teardown released everything exactly once.
#pragma once

#include <windows.h>

#include "platform/seams/objects_seam.h"

namespace quorvale::platform {

using seams::LiveObjectCount;

namespace detail {
void ObjectBorn();
void ObjectDied();
}  // namespace detail

// Implements AddRef/Release of Interface; the object deletes itself when its count reaches zero.
template <class Interface>
class RefCounted : public Interface {
 public:
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  ULONG References() const { return references_; }

 protected:
  RefCounted() { detail::ObjectBorn(); }
  virtual ~RefCounted() { detail::ObjectDied(); }

 private:
  ULONG references_ = 1;
};

}  // namespace quorvale::platform
