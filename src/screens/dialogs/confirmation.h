// A question that carries its own answers:
//
//   Confirm(session, {strings::kSaveAndExitTitle, strings::kSaveAndExitQuestion, StoreOrder,
//   ShowPopup});
#pragma once

#include <functional>

#include "base/text.h"
#include "contracts/post_manager.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Which picture a box shows.
enum class MessageTone : uint8_t { Question, Notice, Warning };

// The dialog is gone when a handler runs. Unless the handler shows another page, the current screen
// follows. Escape runs neither.
struct Confirmation {
  StringId title = kNoString;
  StringId message = kNoString;
  std::function<void()> on_ok{};
  std::function<void()> on_cancel{};
  MessageTone tone = MessageTone::Question;
};

// Shows it, in place of one that is still open, and returns.
void Confirm(Session& session, Confirmation confirmation);

// The page of a confirmation or a message box. Its DialogPart::Ok and, unless the type is Ok, its
// DialogPart::Cancel have no handlers yet.
NodeRef BuildConfirmDialog(Session& session, MessageTone tone, PostBoxType type);

}  // namespace vorq::screens
