#pragma once

#include <cstdint>

#include "contracts/key_action.h"
#include "contracts/key_code_input.h"

namespace vorq::gui {

class Item;

// What a key means to a menu. The board may decide that, so the layers above supply it.
using KeyTranslator = KeyAction (*)(const KeyCodeRecord& key);

// What the toolkit needs from the layers above it.
class ToolkitHost {
 public:
  // Called at the end of every turn of the main loop, in this order, and never from a modal loop.
  virtual void ShowPendingPage() = 0;
  virtual void ProcessPackageNotifications() = 0;

  // For the edit box: the "Invalid Input Range" box, and then the current page again with `item`,
  // which may be null, focused.
  virtual void ShowInvalidInputRange(Item* item) = 0;
  // The word that other drivers read to learn which key committed an entry.
  virtual void SetInputForwardState(uint64_t bits) = 0;

  // For the on-screen keyboard: has the current page show its state image again.
  virtual void RefreshPageStateImage() = 0;

 protected:
  ~ToolkitHost() = default;
};

}  // namespace vorq::gui
