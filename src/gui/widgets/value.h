// What a widget shows, what limits it, and what it reports.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "base/text.h"
#include "base/weak_ptr.h"
#include "gui/core/view_events.h"
#include "gui/widgets/vocabulary.h"
#include "uefi/abi/types.h"

namespace vorq::gui {

// The ids of a drag container's children, in their order.
using IdList = std::vector<uint16_t>;

// Nothing; a number, an option's index or a flag; a text; a date or time; or ids.
// A signed number is held in two's complement (see ReadNumberValue).
using Value = std::variant<std::monostate, uint64_t, String, EFI_TIME, IdList>;

struct TextDescriptor {
  uint16_t min_length = 0;
  uint16_t max_length = 0;

  bool operator==(const TextDescriptor&) const = default;
};

struct OptionListDescriptor {
  std::vector<String> options{};
  std::optional<String> title{};  // A combo box shows it in place of the chosen option.

  bool operator==(const OptionListDescriptor&) const = default;
};

// The bounds are to be read with ReadNumberValue, like the value.
struct NumberDescriptor {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumberFormat format = NumberFormat::SignedDecimal;

  bool operator==(const NumberDescriptor&) const = default;
};

using Descriptor =
    std::variant<std::monostate, TextDescriptor, OptionListDescriptor, NumberDescriptor>;

// What a widget stands for. The screens derive their item records from it; a widget only hands it
// back, and forgets it when it is destroyed.
class Item : public WeakTarget {};

struct ItemReport {
  Item* item = nullptr;
  ItemAction action = ItemAction::Activate;
  // An index, a flag, an entered number or text, a time, or the ids after a drop.
  Value parameter{};
  // With PageFocus: the item of the widget that has the focus.
  Item* focused_item = nullptr;
  // With Key: the key, as it was read when it was dispatched.
  KeyEvent key = KeyAction::Other;
  // With a key from a password box: its character. The callback may replace it; 0 and
  // kRefusedCharacter discard the key.
  char16_t character = 0;
  // With a key from a page container: the callback sets it when it used the key.
  bool handled = false;
};

// It may do anything: open a dialog, or rebuild the page that the reporting widget is on.
using EngineCallback = std::function<void(ItemReport& report)>;

}  // namespace vorq::gui
