// Shows another driver's on-screen keyboard in a panel. Without that driver, nothing here does
// anything.
#pragma once

#include <optional>

#include "base/instance.h"
#include "base/weak_ptr.h"
#include "contracts/on_screen_keyboard.h"
#include "uefi/owned_protocol.h"

namespace vorq::gui {

class CKeyboardPanel;

// Finds the keyboard and makes its panel, unless that has been done.
EFI_STATUS InitKeyboardPanel();
void ShowKeyboardPanel();

// The user's own switch. A keyboard shown by it stays when an edit ends.
EFI_STATUS ToggleKeyboardPanel();

// For the edit box: when it is clicked, and when it loses the focus.
void ShowKeyboardForEdit(std::optional<KeyboardMode> mode);
void HideKeyboardPanel();

bool IsKeyboardShown();
bool IsKeyboardShownByToggle();
void BringKeyboardPanelToFront();

// Lets the keyboard see the pointer while that is over it, and answers whether it is.
bool RouteKeyboardPointer(int x, int y);

// The state of all this for one graphical session.
struct KeyboardGlue : Instance<KeyboardGlue> {
  KeyboardGlue();
  // Takes the tables back from the keyboard.
  ~KeyboardGlue();

  OnScreenKeyboardProtocol* keyboard = nullptr;
  PointerDeviceProtocol* real_pointer = nullptr;
  WeakPtr<CKeyboardPanel> panel;
  // What the keyboard gets in place of the screen and the pointer. Their members find this from
  // the table they are called with.
  uefi::OwnedProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL, KeyboardGlue> graphics_table{{}, *this};
  uefi::OwnedProtocol<PointerDeviceProtocol, KeyboardGlue> pointer_table{{}, *this};
  bool shown_by_toggle = false;
  bool shown_by_edit = false;
};

}  // namespace vorq::gui
