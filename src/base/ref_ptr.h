// Shared ownership through a count inside the object, for a program with one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/scope.h"

namespace vorq {

// An object starts with one reference, which MakeRef hands to its caller, so its constructor may
// take and drop others. Any member function can keep it alive with `RefPtr self(this)`.
class RefCounted : Pinned {
 public:
  void AddRef() const { ++references_; }
  void Release() const {
    if (--references_ != 0) return;
    references_ = kDying;
    delete this;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  // Far from zero, so that references taken during destruction do not start another.
  static constexpr uint32_t kDying = 1U << 30;

  mutable uint32_t references_ = 1;
};

template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename Derived>
    requires std::is_convertible_v<Derived*, T*>
  RefPtr(const RefPtr<Derived>& other) : RefPtr(other.Get()) {}
  ~RefPtr() {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }

  // The old object goes last, so its destructor already sees the new value here.
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over the reference that a new object starts with.
  static RefPtr Adopt(T* object) {
    RefPtr adopted;
    adopted.object_ = object;
    return adopted;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
  friend bool operator==(const RefPtr&, const RefPtr&) = default;

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Arguments>
RefPtr<T> MakeRef(Arguments&&... arguments) {
  return RefPtr<T>::Adopt(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace vorq
