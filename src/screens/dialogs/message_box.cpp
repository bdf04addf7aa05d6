#include "engine/hii_strings.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/session.h"
#include "strings/dialogs.h"

namespace vorq::screens {
namespace {

MessageTone ToneOf(StringView title, PostBoxType type) {
  for (const StringId alarming : {strings::kErrorTitle, strings::kWarningTitle}) {
    if (title == engine::GetOwnString(alarming)) return MessageTone::Warning;
  }
  return type == PostBoxType::Ok ? MessageTone::Notice : MessageTone::Question;
}

}  // namespace

MessageBoxAnswer RunMessageBox(Session& session, StringView title, StringView message,
                               PostBoxType type) {
  ModalDialog dialog(session, BuildConfirmDialog(session, ToneOf(title, type), type));
  MessageBoxAnswer answer = MessageBoxAnswer::Declined;
  SetItemText(dialog[DialogPart::Title], String(title));
  SetItemText(dialog[DialogPart::Message], String(message));
  dialog[DialogPart::Ok].Own().on_activate = [&](const gui::Value&) {
    answer = MessageBoxAnswer::Accepted;
    dialog.Close();
  };
  if (type != PostBoxType::Ok) {
    dialog[DialogPart::Cancel].Own().on_activate = [&](const gui::Value&) { dialog.Close(); };
  }
  dialog.Run();
  return answer;
}

MessageBoxAnswer ShowMessageBoxText(Session& session, StringId title, StringView message,
                                    PostBoxType type) {
  return RunMessageBox(session, engine::GetOwnString(title), message, type);
}

MessageBoxAnswer ShowMessageBoxIds(Session& session, StringId title, StringId message,
                                   PostBoxType type) {
  return ShowMessageBoxText(session, title, engine::GetOwnString(message), type);
}

void ShowInvalidInputRange(Session& session) {
  ShowMessageBoxIds(session, strings::kErrorTitle, strings::kInvalidInputRange);
}

EFI_STATUS GuiShowPostMessageBox(const char16_t* title, const char16_t* message, PostBoxType type,
                                 uint8_t* button) {
  const MessageBoxAnswer answer =
      RunMessageBox(Session::Get(), TextOrEmpty(title), TextOrEmpty(message), type);
  if (button != nullptr) *button = static_cast<uint8_t>(answer);
  return EFI_SUCCESS;
}

}  // namespace vorq::screens
