// A keyboard for those who have only a pointer. Its keys go into the key-code input.
#pragma once

#include <optional>
#include <vector>

#include "base/instance.h"
#include "reference_board/on_screen_keyboard/key_layout.h"
#include "uefi/protocol.h"

namespace vorq::board {

// It has no timer: it reads the pointer whenever the setup hands that over.
class OnScreenKeyboard : public Instance<OnScreenKeyboard> {
 public:
  EFI_STATUS Start();

 private:
  struct Position {
    int left = 0;
    int top = 0;
  };

  static OnScreenKeyboardProtocol MakeProtocol();
  EFI_STATUS SetShown(bool shown);
  EFI_STATUS SetMode(KeyboardMode mode);
  Position GetPosition() const;
  EFI_STATUS ReadPointer(PointerDeviceProtocol* pointer);
  void Press(const Key& key);
  char CharacterOf(const Key& key) const;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> Paint() const;
  EFI_STATUS Redraw();

  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
  KeyLayout layout_ = KeyLayout::For(KeyboardMode::Default);
  std::optional<Position> dragged_to_;
  const Key* held_key_ = nullptr;
  // A button that was already down when the pointer arrived presses no key.
  bool button_was_up_ = false;
  bool shift_ = false;  // For one key.
  bool caps_lock_ = false;
  OnScreenKeyboardProtocol protocol_ = MakeProtocol();
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
