// Stepping in between a table of the stock firmware and its users.
#pragma once

#include <utility>

#include "base/scope.h"

namespace vorq::board {

// Replaces one member of a table until it is undone or destroyed.
template <typename Member>
class Patch : Pinned {
 public:
  ~Patch() { Undo(); }

  void Apply(Member& member, Member replacement) {
    member_ = &member;
    original_ = member;
    member = replacement;
  }
  void Undo() {
    if (member_ != nullptr) *std::exchange(member_, nullptr) = original_;
  }

  Member Original() const { return original_; }

 private:
  Member* member_ = nullptr;
  Member original_ = {};
};

}  // namespace vorq::board
