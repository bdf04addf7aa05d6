// How deep the stack that the firmware runs every driver on has been used.
#pragma once

#include <span>

#include "base/result.h"

namespace vorq::board {

class StackGauge {
 public:
  struct Reading {
    uint64_t size;
    uint64_t deepest_use;  // From the top of the stack, since it was painted.
  };

  // Fills the unused part of the stack below the caller with a pattern, which is then worn away
  // wherever the stack has reached. Fails unless the caller runs on that stack.
  static Result<StackGauge> Paint();

  Reading Read() const;

 private:
  explicit StackGauge(std::span<uint64_t> stack) : stack_(stack) {}

  std::span<uint64_t> stack_;  // Without its lowest page, which may be a guard.
};

}  // namespace vorq::board
