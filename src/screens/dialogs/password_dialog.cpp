#include "screens/dialogs/password_dialog.h"

#include "base/secret_in_hand.h"
#include "contracts/key_action.h"
#include "engine/ifr/readers.h"
#include "post/post.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/password_change.h"
#include "screens/model/password_field.h"
#include "screens/model/show_page.h"
#include "screens/rows/control_rows.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/boot.h"
#include "strings/dialogs.h"
#include "strings/post_screen.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { CurrentLabel, Current, FreshLabel, Fresh, ConfirmationLabel, Confirmation };

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kLastPrintable = u'~';

struct PasswordDialog {
  explicit PasswordDialog(Session& owner) : session(owner) {}

  Session& session;
  engine::ControlRef control;
  std::optional<SecretInHand> in_hand;  // From the opening until the typed texts are gone.
  std::optional<PasswordEntry> entry;
  NodeRef page;
};

void Close(PasswordDialog& dialog) {
  dialog.page = nullptr;
  dialog.entry.reset();
  dialog.in_hand.reset();
  ShowCurrentScreen(dialog.session);
}

void OfferRetry(Session& session, const engine::ControlRef& control, StringId message) {
  Confirm(session, {.title = strings::kErrorTitle,
                    .message = message,
                    .on_ok = [&session, control] { OpenPasswordDialog(session, control); },
                    .tone = MessageTone::Warning});
}

void OfferClearing(Session& session, const engine::ControlRef& control) {
  const auto clear = [&session, control] {
    post::HddSecurity& drives = session.post().hdd_security();
    if (StorePassword(session.engine(), drives, *control, {}) == EFI_SUCCESS) {
      return RefreshCurrentPage(session);
    }
    OfferRetry(session, control, strings::kInvalidPassword);
  };
  Confirm(session,
          {strings::kWarningTitle, strings::kClearPasswordQuestion, clear,
           [&session, control] { OpenPasswordDialog(session, control); }, MessageTone::Warning});
}

void OnPasswordOk(PasswordDialog& dialog) {
  const SecretInHand in_hand;
  const engine::ControlRef control = dialog.control;
  const PasswordEntry entry = dialog.entry.value_or(PasswordEntry());
  Session& session = dialog.session;
  // First, because the question's owner may show something of its own.
  Close(dialog);
  switch (ValidatePasswordEntry(session.engine(), session.post().hdd_security(), *control, entry)) {
    case PasswordCheckResult::Stored: return RefreshCurrentPage(session);
    case PasswordCheckResult::ToBeCleared: return OfferClearing(session, control);
    case PasswordCheckResult::Refused:
      return OfferRetry(session, control, strings::kInvalidPassword);
    case PasswordCheckResult::CurrentIsWrong:
      return OfferRetry(session, control, strings::kWrongPasswordQuestion);
  }
}

constexpr PageTableRow kRows[] = {
    {Id::CurrentLabel, Part::Root, Label, strings::kCurrentPassword},
    {Id::Current, Part::Root, EditBox},
    {Id::FreshLabel, Part::Root, Label, strings::kNewPassword},
    {Id::Fresh, Part::Root, EditBox},
    {Id::ConfirmationLabel, Part::Root, Label, strings::kConfirmPassword},
    {Id::Confirmation, Part::Root, EditBox},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};
constexpr size_t kCurrentPasswordRows = 2;

constexpr DialogFrame kFrame{
    .picture = pictures::kDialogPassword, .title = strings::kEnterPassword, .left = 200};

constexpr Style kLabel[] = {{X, 200}, Sized(200, 40), theme::kBodyText, theme::kMiddle};
constexpr Style kField[] = {{X, 408}, Sized(286, 36), theme::kEditBox};

constexpr LayoutRow kLayout[] = {

    {Part::Title, {Box(200, 244, 600, 80), {FontSize, 25}, theme::kMiddle}},
    {Id::CurrentLabel, {{Y, 348}, kLabel}},
    {Id::Current, {{Y, 350}, kField}},
    {Id::FreshLabel, {{Y, 396}, kLabel}},
    {Id::Fresh, {{Y, 398}, kField}},
    {Id::ConfirmationLabel, {{Y, 444}, kLabel}},
    {Id::Confirmation, {{Y, 446}, kField}},
    {Part::Ok, {{X, 411}}},
    {Part::Cancel, {{X, 561}}},
};

bool IsPrintable(char16_t character) {
  return character >= kFirstPrintable && character <= kLastPrintable;
}

void BindField(PageItemNode& field, String& text, const engine::ControlRecord& control) {
  BindPasswordField(field, text, engine::GetIfrMaximum(control.question), IsPrintable);
}

}  // namespace

void OpenPasswordDialog(Session& session, const engine::ControlRef& control) {
  PasswordDialog& dialog = session.Part<PasswordDialog>();
  post::Post& post = session.post();
  const bool asks_for_current = HasStoredPassword(post.cache(), post.hdd_security(), *control);
  dialog.control = control;
  if (!dialog.in_hand) dialog.in_hand.emplace();
  dialog.page =
      BuildDialog(session, kFrame,
                  PageTable(kRows).subspan(asks_for_current ? 0 : kCurrentPasswordRows), kLayout);
  PageItemNode& page = *dialog.page;
  PasswordEntry& entry = dialog.entry.emplace();
  if (asks_for_current) BindField(page[Id::Current], entry.current, *control);
  BindField(page[Id::Fresh], entry.fresh, *control);
  BindField(page[Id::Confirmation], entry.confirmation, *control);
  page[Part::Ok].Own().on_activate = [&dialog](const gui::Value&) { OnPasswordOk(dialog); };
  page[Part::Cancel].Own().on_activate = [&dialog](const gui::Value&) { Close(dialog); };
  page.Own().on_cancel = [&dialog] { Close(dialog); };
  AddPageTrait(session, page, PageTrait::HidesKeyboard);
  ShowDialog(session, page);
}

}  // namespace vorq::screens
