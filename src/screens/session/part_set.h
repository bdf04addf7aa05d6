#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "base/scope.h"

namespace vorq::screens {

// At most one object of any type, each made when it is first asked for and destroyed in the
// reverse order. This is how a screen keeps state in an owner that does not know it. A part that
// can be made from the owner is given it, and may keep it for its life.
class PartSet : Pinned {
 public:
  ~PartSet() { Clear(); }

  template <typename T>
  T* Find() const {
    return static_cast<T*>(Find(&kKey<T>));
  }

  template <typename T, typename... Holder>
  T& Get(Holder&... holder) {
    if (T* existing = Find<T>()) return *existing;
    T* part = nullptr;
    if constexpr (std::is_constructible_v<T, Holder&...>) {
      part = new T(holder...);
    } else {
      part = new T();
    }
    entries_.push_back({&kKey<T>, Owner(part, [](void* owned) { delete static_cast<T*>(owned); })});
    return *part;
  }

  void Clear();

 private:
  using Owner = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    const char* key;
    Owner part;
  };

  template <typename T>
  static constexpr char kKey = 0;

  void* Find(const char* key) const;

  std::vector<Entry> entries_;
};

}  // namespace vorq::screens
