// Holding platform objects inside the device. A Ref takes a reference of its own: it AddRefs
// whatever pointer it is given and Releases it when dropped; only Adopt takes over the one
// reference a freshly made object starts with (MakeObject, below, the one place that allocates).
#pragma once

#include <new>
#include <utility>

namespace quorvale::d3d8 {

template <class T>
class Ref {
 public:
  Ref() = default;
  // Takes a new reference to object (which may be null).
  explicit Ref(T* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { Reset(); }

  // Adopts the reference the caller already holds (a freshly made object).
  static Ref Adopt(T* object) {
    Ref ref;
    ref.object_ = object;
    return ref;
  }

  void Reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // Hands a new reference out through an interface out-parameter.
  template <class Interface>
  void CopyTo(Interface** out) const {
    if (object_ != nullptr) object_->AddRef();
    *out = object_;
  }

 private:
  T* object_ = nullptr;
};

// Each object starts with one reference, owned by the caller, and deletes itself through
// RefCounted when the last one goes. Null when memory runs out: no exception leaves the platform
// interface.
template <class T, class... Args>
T* MakeObject(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace quorvale::d3d8
