#include "screens/front/boot_popups.h"

#include "engine/variable_cache.h"
#include "post/boot/boot_menu.h"
#include "post/post.h"
#include "screens/board/boot_order_list.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "strings/tools.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;

enum class Id { Root, Side, Close, Title, Topic, List, OrderEntry, MenuEntry };

constexpr Style kEntry[] = {
    Sized(530, 50),
    theme::kQuietButton,
    {FontSize, theme::kFieldSize},
    {BackgroundColor, theme::kPanel},
    {BackgroundHover, theme::kHover},
};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage}},
    {Id::Side, {Box(0, 0, 320, 768), {BackgroundColor, theme::kPanel}}},
    {Id::Close, {Box(40, 80, 48, 48), theme::kQuietButton, {IconId, pictures::kBackButton}}},
    {Id::Title, {Box(100, 80, 212, 48), theme::kTitleText, {FontSize, 24}, theme::kMiddle}},
    {Id::Topic,
     {Box(100, 140, 212, 48), theme::kHeadingText, {FontSize, theme::kTitleSize}, theme::kMiddle}},
    {Id::List, {Box(340, 130, 580, 568), {Orientation, 0}, {Spacing, 8}}},
    {Id::OrderEntry, {kEntry, {IconMode, 1}, {IconSize, 40}}},
    {Id::MenuEntry, {kEntry, theme::kMiddle, {LabelX, 16}}},
};

// The list comes before the close button, so that it gets the focus.
NodeRef BuildPopup(Session& session, StringId title, StringId topic, gui::WidgetType list,
                   const std::function<void()>& close) {
  const PageTableRow rows[] = {
      {Id::Root, kNoParent, PageContainer}, {Id::Side, Id::Root, StateImage},
      {Id::List, Id::Root, list},           {Id::Close, Id::Root, PushButton},
      {Id::Title, Id::Root, Label, title},  {Id::Topic, Id::Root, Label, topic},
  };
  NodeRef page = BuildItemTree(rows, kLayout);
  (*page)[Id::Close].Own().on_activate = [close](const gui::Value&) { close(); };
  page->Own().on_cancel = close;
  AddPageTrait(session, *page, PageTrait::ShowsBootList);
  return page;
}

void AskToClose(Session& session, PageItemNode& popup, std::function<void()> on_ok) {
  Confirm(session, {strings::kSaveAndExitTitle, strings::kSaveAndExitQuestion, std::move(on_ok),
                    [&session, popup = NodeRef(&popup)] { ShowPage(session, *popup); }});
}

struct BootOrderPopup;
void CloseBootOrderPopup(BootOrderPopup& popup);

struct BootOrderPopup {
  explicit BootOrderPopup(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page = BuildPopup(session, strings::kBootPopupTitle, strings::kBootOrderTitle,
                            DragListContainer, [this] { CloseBootOrderPopup(*this); });
  BootOrderList list{(*page)[Id::List], session.post().boot_options().boot, Id::OrderEntry,
                     BootOrderList::Hidden::Listed};
};

// The cached order follows, or the next save would bring the old one back.
void StoreEditedBootOrder(BootOrderPopup& popup) {
  const std::optional<Bytes> order =
      popup.list.TakeEditedOrder(post::ReadStoredOrder(post::kBootOrder));
  if (!order) return;
  if (Failed(uefi::WriteVariable(post::kBootOrder, uefi::kStoredRuntime, *order))) {
    ShowCurrentScreen(popup.session);
    ShowMessageBoxIds(popup.session, strings::kErrorTitle, strings::kSaveFailed);
    return;
  }
  engine::RefreshCachedVariable(engine::kVarIndexBootOrder);
  RefreshBootScreens(popup.session);
}

void CloseBootOrderPopup(BootOrderPopup& popup) {
  AskToClose(popup.session, *popup.page, [&popup] { StoreEditedBootOrder(popup); });
}

struct BbsPopup {
  explicit BbsPopup(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page;
};

NodeRef BuildBbsBootPopup(BbsPopup& popup) {
  Session& session = popup.session;
  NodeRef page = BuildPopup(
      session, strings::kBbsMenuTitle, kNoString, VerticalListContainer, [&popup, &session] {
        AskToClose(session, *popup.page, [&session] { ShowCurrentScreen(session); });
      });
  const std::vector<String> names = post::PrepareBootOverrideList(session.post()).ValueOr({});
  for (size_t entry = 0; entry < names.size(); ++entry) {
    PageItemNode& button = AppendChildItem((*page)[Id::List], Id::MenuEntry, PushButton);
    ApplyLayoutTable(button);
    SetItemText(button, names[entry]);
    button.Own().on_activate = [&session, entry](const gui::Value&) {
      session.post().selected_boot_menu_entry = entry;
      BootEntryFromSetup(session, entry);
    };
  }
  return page;
}

}  // namespace

void ShowBootOrderPopup(Session& session) {
  BootOrderPopup& popup = session.Part<BootOrderPopup>();
  DetachItemWidgets(*popup.page);
  popup.list.Fill(popup.session, post::ReadStoredOrder(post::kBootOrder));
  ShowDialog(session, *popup.page);
}

void ShowBbsBootPopup(Session& session) {
  BbsPopup& popup = session.Part<BbsPopup>();
  popup.page = BuildBbsBootPopup(popup);
  ShowDialog(session, *popup.page);
}

}  // namespace vorq::screens
