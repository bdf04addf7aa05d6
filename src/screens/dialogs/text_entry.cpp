#include <algorithm>

#include "engine/hii_strings.h"
#include "gui/core/view.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "strings/post_screen.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { Field };

constexpr DialogFrame kFrame{.picture = pictures::kDialogEdit, .height = 400};

constexpr PageTableRow kRows[] = {
    {Part::Message, Part::Root, Label},
    {Id::Field, Part::Root, EditBox},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

// However long the prompt is, it ends right above the field.
constexpr LayoutRow kLayout[] = {
    {Part::Title, {{X, 222}, {Width, 512}}},
    {Part::Message, {Box(222, 275, 512, 184), {InsetX, 3}, {LabelVAlign, theme::Align::End}}},
    {Id::Field, {Box(222, 475, 522, 30), theme::kEditBox, {FontSize, 16}}},
    {Part::Ok, {At(470, 526)}},
    {Part::Cancel, {At(611, 526)}},
};

}  // namespace

std::optional<String> AskForText(Session& session, StringView title, StringView prompt,
                                 StringView text, size_t max_length) {
  ModalDialog dialog(session, BuildDialog(session, kFrame, kRows, kLayout));
  std::optional<String> entry;
  SetItemText(dialog[Part::Title], String(title));
  SetItemText(dialog[Part::Message], String(prompt));

  PageItemNode& field = dialog[Id::Field];
  SetItemText(field, String(text));
  const auto limit = static_cast<uint16_t>(std::min<size_t>(max_length, UINT16_MAX));
  field.Own().descriptor = [limit] { return gui::TextDescriptor{.max_length = limit}; };
  field.Own().on_activate = [&](const gui::Value& typed) {
    if (const auto* typed_text = std::get_if<String>(&typed)) entry = *typed_text;
    dialog.Close();
  };
  dialog[Part::Ok].Own().on_activate = [&](const gui::Value&) {
    if (gui::CView* view = field.GetView()) view->DeliverKey(KeyAction::Enter);
    dialog.Close();
  };
  dialog[Part::Cancel].Own().on_activate = [&](const gui::Value&) { dialog.Close(); };
  dialog.Run();
  return entry;
}

void RunTextEntryDialog(Session& session, EFI_HII_HANDLE strings, StringId title, StringId prompt,
                        char16_t* text, size_t max_length) {
  const auto text_of = [strings](StringId id, StringId standard) {
    if (strings == nullptr) return engine::GetOwnString(standard);
    return engine::GetHiiString(strings, id).value_or(String());
  };
  const std::span<char16_t> buffer(text, max_length + 1);
  const std::optional<String> entry =
      AskForText(session, text_of(title, vorq::strings::kTextEntryTitle),
                 text_of(prompt, vorq::strings::kTextEntryPrompt),
                 FieldText(buffer.first(max_length)), max_length);
  if (entry) CopyToField(buffer.first(std::min(entry->size(), max_length) + 1), *entry);
}

}  // namespace vorq::screens
