// Reaching the owner of a layer's state.
#pragma once

#include "base/fatal.h"
#include "base/scope.h"

namespace vorq {

// The firmware calls in through plain functions that carry no context, so the object that owns a
// layer's state must be reachable by its type. It is still created, owned and destroyed like any
// other object: `class Engine : public Instance<Engine>` only makes the live one known.
template <typename T>
class Instance : Pinned {
 public:
  static T& Get() {
    Require(current_ != nullptr, "a layer was used outside its owner's life");
    return *Find();
  }
  static T* Find() { return static_cast<T*>(current_); }

 protected:
  Instance() : outer_(std::exchange(current_, this)) {}
  ~Instance() { current_ = outer_; }

 private:
  static inline Instance* current_ = nullptr;
  Instance* outer_;
};

}  // namespace vorq
