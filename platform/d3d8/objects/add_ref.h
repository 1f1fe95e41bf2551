// An owning reference to a platform object: AddRef when taken, Release when dropped.
#pragma once

#include <utility>

namespace quorvale::platform {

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

}  // namespace quorvale::platform
