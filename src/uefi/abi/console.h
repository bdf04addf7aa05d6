// Text input, text output, and the switch between the text and the graphics screen.
#pragma once

#include "uefi/abi/types.h"

inline constexpr char16_t CHAR_NULL = 0x00;
inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;

inline constexpr uint16_t SCAN_NULL = 0x00;
inline constexpr uint16_t SCAN_UP = 0x01;
inline constexpr uint16_t SCAN_DOWN = 0x02;
inline constexpr uint16_t SCAN_RIGHT = 0x03;
inline constexpr uint16_t SCAN_LEFT = 0x04;
inline constexpr uint16_t SCAN_HOME = 0x05;
inline constexpr uint16_t SCAN_END = 0x06;
inline constexpr uint16_t SCAN_INSERT = 0x07;
inline constexpr uint16_t SCAN_DELETE = 0x08;
inline constexpr uint16_t SCAN_PAGE_UP = 0x09;
inline constexpr uint16_t SCAN_PAGE_DOWN = 0x0A;
inline constexpr uint16_t SCAN_F1 = 0x0B;
inline constexpr uint16_t SCAN_F2 = 0x0C;
inline constexpr uint16_t SCAN_F3 = 0x0D;
inline constexpr uint16_t SCAN_F4 = 0x0E;
inline constexpr uint16_t SCAN_F5 = 0x0F;
inline constexpr uint16_t SCAN_F6 = 0x10;
inline constexpr uint16_t SCAN_F7 = 0x11;
inline constexpr uint16_t SCAN_F8 = 0x12;
inline constexpr uint16_t SCAN_F9 = 0x13;
inline constexpr uint16_t SCAN_F10 = 0x14;
inline constexpr uint16_t SCAN_F11 = 0x15;
inline constexpr uint16_t SCAN_F12 = 0x16;
inline constexpr uint16_t SCAN_ESC = 0x17;
inline constexpr uint16_t SCAN_PAUSE = 0x48;

inline constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x001;
inline constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x002;
inline constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x004;
inline constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x008;
inline constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x010;
inline constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x020;
inline constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x040;
inline constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x080;
inline constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;

using EFI_KEY_TOGGLE_STATE = uint8_t;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr EFI_KEY_TOGGLE_STATE EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  EFI_KEY_TOGGLE_STATE KeyToggleState;
};

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477c1-69c7-11d2-8e39-00a0c969723b"_guid;
  using Self = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, bool ExtendedVerification);
  EFI_STATUS (*ReadKeyStroke)(Self* This, EFI_INPUT_KEY* Key);
  EFI_EVENT WaitForKey;
};

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS (*)(EFI_KEY_DATA* KeyData);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid = "dd9e7534-7762-4698-8c14-f58517a625aa"_guid;
  using Self = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, bool ExtendedVerification);
  EFI_STATUS (*ReadKeyStrokeEx)(Self* This, EFI_KEY_DATA* KeyData);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS (*SetState)(Self* This, const EFI_KEY_TOGGLE_STATE* KeyToggleState);
  EFI_STATUS (*RegisterKeyNotify)
  (Self* This, const EFI_KEY_DATA* KeyData, EFI_KEY_NOTIFY_FUNCTION KeyNotificationFunction,
   void** NotifyHandle);
  EFI_STATUS (*UnregisterKeyNotify)(Self* This, void* NotificationHandle);
};

inline constexpr uint8_t EFI_BLACK = 0x00;
inline constexpr uint8_t EFI_BLUE = 0x01;
inline constexpr uint8_t EFI_GREEN = 0x02;
inline constexpr uint8_t EFI_CYAN = 0x03;
inline constexpr uint8_t EFI_RED = 0x04;
inline constexpr uint8_t EFI_MAGENTA = 0x05;
inline constexpr uint8_t EFI_BROWN = 0x06;
inline constexpr uint8_t EFI_LIGHTGRAY = 0x07;
inline constexpr uint8_t EFI_BRIGHT = 0x08;
inline constexpr uint8_t EFI_DARKGRAY = 0x08;
inline constexpr uint8_t EFI_LIGHTBLUE = 0x09;
inline constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
inline constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
inline constexpr uint8_t EFI_LIGHTRED = 0x0C;
inline constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
inline constexpr uint8_t EFI_YELLOW = 0x0E;
inline constexpr uint8_t EFI_WHITE = 0x0F;

inline constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
inline constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
inline constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
inline constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
inline constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
inline constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
inline constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
inline constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;
inline constexpr uint8_t EFI_WIDE_ATTRIBUTE = 0x80;

constexpr uint8_t EFI_TEXT_ATTR(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(foreground | (background << 4));
}

inline constexpr char16_t BOXDRAW_HORIZONTAL = 0x2500;
inline constexpr char16_t BOXDRAW_VERTICAL = 0x2502;
inline constexpr char16_t BOXDRAW_DOWN_RIGHT = 0x250C;
inline constexpr char16_t BOXDRAW_DOWN_LEFT = 0x2510;
inline constexpr char16_t BOXDRAW_UP_RIGHT = 0x2514;
inline constexpr char16_t BOXDRAW_UP_LEFT = 0x2518;
inline constexpr char16_t BOXDRAW_VERTICAL_RIGHT = 0x251C;
inline constexpr char16_t BOXDRAW_VERTICAL_LEFT = 0x2524;
inline constexpr char16_t BOXDRAW_DOWN_HORIZONTAL = 0x252C;
inline constexpr char16_t BOXDRAW_UP_HORIZONTAL = 0x2534;
inline constexpr char16_t BLOCKELEMENT_FULL_BLOCK = 0x2588;
inline constexpr char16_t BLOCKELEMENT_LIGHT_SHADE = 0x2591;
inline constexpr char16_t GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
inline constexpr char16_t GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
inline constexpr char16_t GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
inline constexpr char16_t GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;
inline constexpr char16_t ARROW_LEFT = 0x2190;
inline constexpr char16_t ARROW_UP = 0x2191;
inline constexpr char16_t ARROW_RIGHT = 0x2192;
inline constexpr char16_t ARROW_DOWN = 0x2193;

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  bool CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid = "387477c2-69c7-11d2-8e39-00a0c969723b"_guid;
  using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  EFI_STATUS (*Reset)(Self* This, bool ExtendedVerification);
  EFI_STATUS (*OutputString)(Self* This, const char16_t* String);
  EFI_STATUS (*TestString)(Self* This, const char16_t* String);
  EFI_STATUS (*QueryMode)(Self* This, size_t ModeNumber, size_t* Columns, size_t* Rows);
  EFI_STATUS (*SetMode)(Self* This, size_t ModeNumber);
  EFI_STATUS (*SetAttribute)(Self* This, size_t Attribute);
  EFI_STATUS (*ClearScreen)(Self* This);
  EFI_STATUS (*SetCursorPosition)(Self* This, size_t Column, size_t Row);
  EFI_STATUS (*EnableCursor)(Self* This, bool Visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
  EfiConsoleControlScreenText,
  EfiConsoleControlScreenGraphics,
  EfiConsoleControlScreenMaxValue,
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  static constexpr EFI_GUID kGuid = "f42f7782-012e-4c12-9956-49f94304f721"_guid;
  using Self = EFI_CONSOLE_CONTROL_PROTOCOL;

  EFI_STATUS (*GetMode)
  (Self* This, EFI_CONSOLE_CONTROL_SCREEN_MODE* Mode, bool* GopUgaExists, bool* StdInLocked);
  EFI_STATUS (*SetMode)(Self* This, EFI_CONSOLE_CONTROL_SCREEN_MODE Mode);
  EFI_STATUS (*LockStdIn)(Self* This, const char16_t* Password);
};
