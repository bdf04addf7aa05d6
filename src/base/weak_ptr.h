// A pointer that becomes null when its target is destroyed.
#pragma once

#include "base/ref_ptr.h"

namespace vorq {

// The base of whatever a WeakPtr can point to, however it is owned.
class WeakTarget {
 public:
  // A copy is another object: pointers stay with the first.
  WeakTarget(const WeakTarget& /*other*/) {}
  WeakTarget& operator=(const WeakTarget& /*other*/) { return *this; }

 protected:
  WeakTarget() = default;
  ~WeakTarget() {
    if (life_) life_->ended = true;
  }

  // A destructor that calls out does this first, so that nobody finds a half-destroyed object.
  void RevokeWeakPtrs() { GetLife()->ended = true; }

 private:
  template <typename T>
  friend class WeakPtr;

  struct Life final : RefCounted {
    bool ended = false;
  };

  const RefPtr<Life>& GetLife() const {
    if (!life_) life_ = MakeRef<Life>();
    return life_;
  }

  mutable RefPtr<Life> life_;
};

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}
  WeakPtr(T* target) : target_(target) {
    if (target != nullptr) life_ = static_cast<const WeakTarget*>(target)->GetLife();
  }

  T* Get() const { return life_ && !life_->ended ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const WeakPtr& a, const T* b) { return a.Get() == b; }

  // Keeps a reference-counted target alive across a call that may destroy it.
  RefPtr<T> Lock() const { return Get(); }

 private:
  T* target_ = nullptr;
  RefPtr<WeakTarget::Life> life_;
};

}  // namespace vorq
