#include "screens/tools/choice_dialog.h"

#include "screens/dialogs/dialog_frame.h"
#include "screens/theme.h"
#include "strings/post_screen.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { List };

constexpr int kLeft = 256;
constexpr int kBandHeight = 410;

constexpr PageTableRow kRows[] = {
    {Id::List, Part::Root, ListBox},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

constexpr LayoutRow kLayout[] = {
    {Id::List, {Box(kLeft - 3, 289, 518, 292), theme::kListBox}},
    {Part::Cancel, {{X, 638}}},
};

}  // namespace

std::optional<size_t> RunChoiceDialog(uint16_t picture, StringId title, std::vector<String> rows) {
  ModalDialog dialog(BuildDialog(
      {.picture = picture, .title = title, .height = kBandHeight, .left = kLeft}, kRows, kLayout));
  std::optional<size_t> choice;
  OwnItem& list = dialog[Id::List].Own();
  list.descriptor = [&rows] { return gui::OptionListDescriptor{rows}; };
  list.value = [] { return uint64_t{0}; };
  list.on_cancel = [&] { dialog.Close(); };
  list.on_activate = [&](const gui::Value& row) {
    if (NumberOf(row) < rows.size()) choice = NumberOf(row);
    dialog.Close();
  };
  dialog[Part::Cancel].Own().on_activate = [&](const gui::Value&) { dialog.Close(); };
  dialog.Run();
  return choice;
}

}  // namespace vorq::screens
