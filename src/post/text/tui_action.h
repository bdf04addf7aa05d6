// The input of the text boxes.
#pragma once

#include <optional>
#include <variant>

#include "contracts/key_action.h"
#include "contracts/key_code_input.h"
#include "contracts/post_manager.h"
#include "post/screen/cells.h"
#include "uefi/event.h"

namespace vorq::post {

// Tenths of a second since the last such action.
struct TuiTicks {
  uint32_t count;
};

using TuiAction = std::variant<KeyCodeRecord, TuiTicks, TextPointerEvent>;

// Yields keys and ticks for as long as one box is open.
class TuiActionSource {
 public:
  TuiActionSource();
  TuiActionSource(const TuiActionSource&) = delete;
  TuiActionSource& operator=(const TuiActionSource&) = delete;

  // Ticks come before keys. Waits 50 ms at most.
  std::optional<TuiAction> GetAction();

 private:
  uint32_t ticks_ = 0;
  uefi::Event timer_;
};

// The first key of a burst, waiting 50 ms at most; the keys behind it are dropped.
Result<KeyCodeRecord> ReadKeyWithTimeout();

// The key of an action, or null for any other action and for none.
const KeyCodeRecord* KeyOf(const std::optional<TuiAction>& action);
// A click outside the box means Escape.
KeyAction TranslateAction(const TuiAction& action, CellRect box);
PostKeyResult ToKeyResult(const KeyCodeRecord& key);

}  // namespace vorq::post
