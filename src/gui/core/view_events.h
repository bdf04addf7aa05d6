// What views tell their handlers, listeners and ancestors.
#pragma once

#include <cstdint>

#include "contracts/key_action.h"
#include "contracts/key_code_input.h"

namespace vorq::gui {

class CView;

// x and y are relative to the view that first received the event, and stay so while it bubbles.
struct PointerEvent {
  int x = 0;
  int y = 0;
  CView* hit = nullptr;  // The view under the pointer, if any. Lives as long as the delivery.
};

// A key on its way through the views: what it means to a menu, and the key that was read. A key
// that a widget makes up itself, such as the Down that follows a committed entry, has no record.
struct KeyEvent {
  KeyEvent(KeyAction meaning, const KeyCodeRecord& key = {}, bool wheel = false)
      : action(meaning), record(key), from_wheel(wheel) {}

  KeyAction action;
  KeyCodeRecord record;
  // Up or Down from a notch of the pointer's wheel, which acts on what the pointer is over.
  bool from_wheel;
};

// A listener wakes when its mask and the event share a bit. Raised and LaidOut overlap the other
// values on purpose: whoever watches a position also hears of a raise or a new layout.
enum class ViewEvent : uint8_t {
  XChanged = 1,
  YChanged = 2,
  WidthChanged = 4,
  HeightChanged = 8,
  SizeChanged = WidthChanged | HeightChanged,
  ContentDirty = 16,
  Raised = ContentDirty | XChanged,
  LaidOut = ContentDirty | YChanged,
};

// What a widget posts to the nearest ancestor that has a handler.
enum class NotifyCode : uint32_t {
  RestoreChildOrder = 3,
  MoveLeft = 0x9006,
  MoveRight = 0x9007,
  MoveUp = 0x9008,
  MoveDown = 0x9009,
  ScrollToFocus = 0x900C,
  TabNext = 0x900D,
  CollapseAll = 0x900E,
  ExpandAll = 0x900F,
  PageUp = 0x9010,
  PageDown = 0x9011,
  MoveHome = 0x9012,
  MoveEnd = 0x9013,
  FocusGained = 0x10001,
  FocusLost = 0x10002,
  HoverOn = 0x10003,
  HoverOff = 0x10004,
  RepaintRequest = 0x10009,
};

}  // namespace vorq::gui
