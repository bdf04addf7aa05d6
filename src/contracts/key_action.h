// What a key or a pointer event means to a menu, in the text boxes and the graphical setup alike.
#pragma once

#include <cstdint>

namespace vorq {

enum class KeyAction : uint32_t {
  Other = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  Tab = 7,
  BackTab = 8,
  Enter = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Escape = 13,
  Letter = 14,
  Digit = 15,
  LetterK = 16,
  LetterM = 17,
  Home = 18,
  End = 19,
  PointerClick = 20,
  PointerPress = 21,
  PointerRelease = 22,
  Space = 24,
  Refresh = 25,
};

// What the pointer did over the text screen.
struct TextPointerEvent {
  // The kinds that mean something to a menu, by what they mean; others mean nothing.
  static constexpr uint32_t kCancel = 1;
  static constexpr uint32_t kClick = 2;
  static constexpr uint32_t kChoose = 4;
  static constexpr uint32_t kPress = 6;
  static constexpr uint32_t kRelease = 9;

  uint32_t row;
  uint32_t column;
  uint32_t kind;
};

}  // namespace vorq
