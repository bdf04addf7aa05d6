// The keys of the on-screen keyboard, and where they lie.
#pragma once

#include <string_view>
#include <vector>

#include "contracts/on_screen_keyboard.h"

namespace vorq::board {

enum class KeyKind : uint8_t { Character, Escape, Shift, CapsLock };

// In pixels from the keyboard's top-left corner.
struct Key {
  int left = 0;
  int top = 0;
  int width = 0;
  KeyKind kind = KeyKind::Character;
  char plain = 0;
  char shifted = 0;
  std::string_view name;  // Shown in place of the character.
};

struct KeyLayout {
  static constexpr int kKeyHeight = 40;

  // A number pad for KeyboardMode::Decimal, and otherwise all of printable ASCII.
  static KeyLayout For(KeyboardMode mode);

  const Key* KeyAt(int x, int y) const;

  std::vector<Key> keys;
  int width = 0;
  int height = 0;
};

}  // namespace vorq::board
