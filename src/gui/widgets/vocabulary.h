// The codes that widgets and screens exchange.
#pragma once

#include <cstdint>

namespace vorq::gui {

// Which class the widget factory builds.
enum class WidgetType : uint32_t {
  None = 0,
  Label = 1001,
  PushButton = 1002,
  Switch = 1003,
  ListBox = 1004,
  StateImage = 1005,
  EditBox = 1006,
  Spacer = 1007,  // A plain view of screen size.
  ComboBox = 1008,
  DialGauge = 1009,
  DatePicker = 1010,
  TimePicker = 1011,
  ProgressBar = 1012,
  LinkLabel = 1013,
  Clock = 1015,
  LineChart = 1016,
  LabeledImage = 1017,
  Separator = 1018,
  AnimatedImage = 1019,
  HoverImageButton = 1020,
  ImageButton = 1021,
  ItemButton = 1022,
  PageContainer = 2001,
  VerticalListContainer = 2002,
  HorizontalListContainer = 2003,
  FlowContainer = 2004,
  DrawerContainer = 2005,
  DragWrapContainer = 2006,
  DragListContainer = 2007,
  TreeNodeContainer = 2008,
  FanCurveContainer = 2009,
  SlidePageContainer = 2010,
  SetupPageContainer = 2011,
};

// What the user did. Some numbers are also KeyAction's (RowFocus Up's, Activate Enter's, Cancel
// Escape's), but a key is never reported under them: a key comes as Key, with ItemReport::key.
enum class ItemAction : uint32_t {
  RowFocus = 3,
  Activate = 9,
  Cancel = 13,
  Refresh = 23,
  FocusIn = 26,
  FocusOut = 27,
  HoverIn = 28,
  HoverOut = 29,
  PageFocus = 30,
  EditBegin = 31,
  LabelClick = 32,
  Key = 33,  // A key that no widget used, or one typed into a password box.
};

// Parameters with a fixed meaning.
inline constexpr uint64_t kRowFocusLost = 3;          // Of RowFocus.
inline constexpr uint64_t kAlternateActivation = 3;   // Of Activate: F4 or the middle button.
inline constexpr uint64_t kPickerPanelOpened = 3001;  // Of Refresh.
inline constexpr uint64_t kPickerPanelClosed = 3002;  // Of Refresh.
// What a callback puts in place of a password character that it refuses.
inline constexpr char16_t kRefusedCharacter = 0x2000;

// How a widget's value is read and shown.
enum class ValueType : uint32_t {
  None = 0,
  U8 = 101,
  U16 = 102,
  U32 = 103,
  U64 = 104,
  String = 105,
  OneOf = 106,
  Boolean = 107,
  Date = 108,
  Time = 109,
  I8 = 110,
  I16 = 111,
  I32 = 112,
  I64 = 113,
  Password = 114,
  Text = 115,
  TimeShort = 116,
  LiveValue = 117,
};

// The kind of descriptor that an item has.
enum class DisplayFormat : uint32_t {
  None = 0,
  Text = 201,
  OptionList = 202,
  Signed8 = 204,
  Signed16 = 205,
  Signed32 = 206,
  Signed64 = 207,
  Unsigned8 = 208,
  Unsigned16 = 209,
  Unsigned32 = 210,
  Unsigned64 = 211,
};

enum class NumberFormat : uint8_t { SignedDecimal = 0, UnsignedDecimal = 16, Hexadecimal = 32 };

enum class WidgetState : uint8_t { Normal = 0, Disabled = 1, Hidden = 2 };

}  // namespace vorq::gui
