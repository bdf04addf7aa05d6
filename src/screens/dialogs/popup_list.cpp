#include <algorithm>

#include "engine/hii_strings.h"
#include "gui/widgets/list_box.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "strings/post_screen.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { List };

// The column that the texts and the list keep to; the list's frame stands out of it on both sides.
constexpr int kLeft = 256;
constexpr int kWidth = 512;
constexpr int kListFrame = 3;
constexpr int kLineHeight = 18;
constexpr int kMaxHelpLines = 3;
constexpr int kHelpPadding = 4;
// From the top of the list down: the list, a gap, and the band's row of buttons.
constexpr int kGapAboveList = 16;
constexpr int kListHeight = 292;
constexpr int kGapBelowList = 8;
constexpr int kButtonAreaHeight = 60;
// The buttons end where the column does.
constexpr int kButtonWidth = 130;
constexpr int kButtonGap = 12;
constexpr int kCancelX = kLeft + kWidth - kButtonWidth;
constexpr int kOkX = kCancelX - kButtonGap - kButtonWidth;

constexpr PageTableRow kRows[] = {
    {Part::Message, Part::Root, Label},
    {Id::List, Part::Root, ListBox},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};
constexpr PageTableRow kRowsWithoutOk[] = {
    {Part::Message, Part::Root, Label},
    {Id::List, Part::Root, ListBox},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

constexpr LayoutRow kLayout[] = {
    {Part::Title, {{Width, kWidth}}},
    {Part::Message, {Sized(kWidth, (kMaxHelpLines * kLineHeight) + kHelpPadding)}},
    {Id::List,
     {{X, kLeft - kListFrame}, Sized(kWidth + (2 * kListFrame), kListHeight), theme::kListBox}},
    {Part::Ok, {{X, kOkX}}},
    {Part::Cancel, {{X, kCancelX}}},
};

NodeRef BuildPopupListPage(Session& session, const PopupListRequest& request) {
  const int help_height = request.help.empty() ? 0 : kMaxHelpLines * kLineHeight;
  const int list_top = kDialogMessageTop + help_height + kGapAboveList;
  const int bottom = list_top + kListHeight + kGapBelowList + kButtonAreaHeight;
  NodeRef page = BuildDialog(
      session, {.picture = request.picture, .height = bottom - kDialogTop, .left = kLeft},
      request.offers_ok ? PageTable(kRows) : PageTable(kRowsWithoutOk), kLayout);
  AddStyles((*page)[Id::List], {{Y, list_top}});
  SetItemText((*page)[Part::Title], request.title);
  SetItemText((*page)[Part::Message], request.help);
  OwnItem& list = (*page)[Id::List].Own();
  list.descriptor = [items = request.items] { return gui::OptionListDescriptor{items}; };
  list.value = [] { return uint64_t{0}; };
  AddPageTrait(session, *page, PageTrait::HidesKeyboard);
  return page;
}

bool IsListed(const PostMenuItem& item) {
  return item.state != PostMenuItemState::HotKey && item.state != PostMenuItemState::AbortKey;
}

}  // namespace

Result<size_t> RunPopupList(Session& session, const PopupListRequest& request) {
  if (request.items.empty()) {
    Confirm(session, {.title = strings::kErrorTitle,
                      .message = strings::kNoValidFile,
                      .tone = MessageTone::Warning});
    return EFI_UNSUPPORTED;
  }
  ModalDialog dialog(session, BuildPopupListPage(session, request));
  Result<size_t> choice = EFI_ABORTED;
  OwnItem& list = dialog[Id::List].Own();
  list.on_cancel = [&] { dialog.Close(); };
  list.on_activate = [&](const gui::Value& index) {
    if (NumberOf(index) < request.items.size()) choice = static_cast<size_t>(NumberOf(index));
    dialog.Close();
  };
  dialog[Part::Cancel].Own().on_activate = [&](const gui::Value&) {
    choice = EFI_UNSUPPORTED;
    dialog.Close();
  };
  // Ok chooses the highlighted row, as Enter in the list does.
  if (request.offers_ok) {
    dialog[Part::Ok].Own().on_activate = [&](const gui::Value&) {
      const auto* rows = static_cast<const gui::CListBox*>(dialog[Id::List].widget.Get());
      if (rows != nullptr) list.on_activate(static_cast<uint64_t>(rows->GetHighlightIndex()));
    };
  }
  dialog.Run();
  return choice;
}

EFI_STATUS GuiShowPostMenu(EFI_HII_HANDLE strings, uint16_t title_id, uint16_t legend_id,
                           PostMenuItem* items, uint16_t item_count, uint16_t* selection) {
  if (items == nullptr || selection == nullptr) return EFI_INVALID_PARAMETER;
  const auto text = [package = strings != nullptr ? strings : engine::kOwnPackage](StringId id) {
    return id != kNoString ? engine::GetHiiString(package, id).value_or(String()) : String();
  };
  const std::span<PostMenuItem> menu(items, item_count);
  PopupListRequest request{text(title_id), text(legend_id), {}};
  std::vector<StringId> listed;
  for (PostMenuItem& item : menu) {
    if (IsListed(item) && item.string_id == PostMenuItem::kUnlistedStringId) {
      item.state = PostMenuItemState::HotKey;
    }
    if (!IsListed(item)) continue;
    listed.push_back(item.string_id);
    request.items.push_back(text(item.string_id));
  }

  // Callers know an item by its string: of two with the same id, the first is meant.
  const StringId chosen = listed[TRY(RunPopupList(Session::Get(), request))];
  const auto item = std::find_if(menu.begin(), menu.end(),
                                 [chosen](const auto& each) { return each.string_id == chosen; });
  *selection = static_cast<uint16_t>(item - menu.begin());
  return EFI_SUCCESS;
}

}  // namespace vorq::screens
