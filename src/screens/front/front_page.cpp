#include "screens/front/front_page.h"

#include <algorithm>
#include <array>

#include "contracts/boot_platform.h"
#include "post/boot/launch.h"
#include "post/post.h"
#include "screens/front/boot_popups.h"
#include "screens/model/page_table.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/boot_attempt.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "screens/theme.h"
#include "strings/setup.h"
#include "strings/tools.h"
#include "uefi/variable.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;

enum class Id { Root, Header, Emblem, Wordmark, Title, Notice, Tiles, Tile };

constexpr uefi::VariableKey kLayoutOrder = {u"FPLayoutOrder",
                                            "4DB88A62-6721-47A0-9082-280B00323594"_guid};

// The numbers by which the variable names the tiles, in the order of kTiles.
constexpr std::array<uint16_t, 5> kDefaultOrder = {5, 6, 7, 8, 9};
using TileOrder = std::array<uint16_t, kDefaultOrder.size()>;

void EnterSetupFromFrontPage(Session& session) {
  if (Failed(EnterSetupPages(session))) ShowFrontPage(session);
}

void EndSessionFromFrontPage(Session& session) { EndSession(session); }

void LaunchShellFromFrontPage(Session& session) {
  {
    post::Post& post = session.post();
    const BootAttempt attempt(post);
    if (Failed(post::BootFromProtocolHandles(post, kBuiltInShellFile))) {
      static_cast<void>(post::BootFromRemovableMedia(post, u"shell.efi"));
    }
  }
  ShowCurrentScreen(session);
}

struct Tile {
  StringId caption;
  uint16_t picture;
  void (*activate)(Session& session);
};

constexpr Tile kTiles[] = {
    {strings::kEnterSetup, pictures::kTileSetup, EnterSetupFromFrontPage},
    {strings::kTileExit, pictures::kTileExit, EndSessionFromFrontPage},
    {strings::kTileShell, pictures::kTileShell, LaunchShellFromFrontPage},
    {strings::kBootOrderTitle, pictures::kTileBootOrder, ShowBootOrderPopup},
    {strings::kGuiBootMenu, pictures::kTileBootMenu, ShowBbsBootPopup},
};

constexpr PageTableRow kPage[] = {
    {Id::Root, kNoParent, PageContainer},
    {Id::Header, Id::Root, StateImage},
    {Id::Emblem, Id::Root, StateImage},
    {Id::Wordmark, Id::Root, StateImage},
    {Id::Title, Id::Root, Label, strings::kFrontTitle},
    {Id::Tiles, Id::Root, DragListContainer},
    {Id::Notice, Id::Root, Label, strings::kFrontNotice},
};

constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage}},
    {Id::Header, {Box(0, 0, 1024, 56), {BackgroundColor, theme::kPanel}}},
    {Id::Emblem, {PictureBox(24, 14, 28, 28), {ImageId, pictures::kEmblem}}},
    {Id::Wordmark, {PictureBox(60, 16, 104, 24), {ImageId, pictures::kWordmark}}},
    {Id::Title,
     {Box(56, 200, 912, 64), theme::kBodyText, {FontSize, 40}, {FontFile, gui::kLightFont}}},
    {Id::Tiles, {Box(56, 288, 928, 200), {Orientation, 1}, {Spacing, 8}}},
    {Id::Tile,
     {Sized(176, 184),
      {LayoutWidth, 176},
      theme::kQuietButton,
      {FontSize, 16},
      {LabelHAlign, theme::Align::Centre},
      {BackgroundColor, theme::kPanel},
      {BackgroundHover, theme::kHover},
      {IconMode, 3},
      {IconSize, 136}}},
    {Id::Notice, {Box(56, 504, 912, 48), theme::kCaptionText, {FontSize, theme::kBodySize}}},
};

bool IsTileOrder(std::span<const uint16_t> order) {
  return std::ranges::is_permutation(order, kDefaultOrder);
}

TileOrder ReadTileOrder() {
  const TileOrder stored = uefi::ReadVariableAs<TileOrder>(kLayoutOrder).ValueOr({});
  return IsTileOrder(stored) ? stored : kDefaultOrder;
}

struct FrontPage {
  explicit FrontPage(Session& owner) : session(owner) {}

  Session& session;
  TileOrder order = ReadTileOrder();
  bool order_is_saved = false;
  NodeRef page;
};

void OnTilesDropped(FrontPage& front, const gui::Value& parameter) {
  const auto* order = std::get_if<gui::IdList>(&parameter);
  if (order == nullptr || !IsTileOrder(*order)) return;
  std::ranges::copy(*order, front.order.begin());
  front.order_is_saved = false;
}

void AppendTile(Session& session, PageItemNode& list, const Tile& tile) {
  PageItemNode& node = AppendChildItem(list, Id::Tile, PushButton, tile.caption);
  node.Own().on_activate = [&session, &tile, &item = node.Own()](const gui::Value&) {
    session.current_record = &item;
    tile.activate(session);
  };
  ApplyLayoutTable(node);
  AddStyles(node, {{IconId, tile.picture}});
}

NodeRef BuildFrontPage(FrontPage& front) {
  NodeRef page = BuildItemTree(kPage, kLayout);
  PageItemNode& list = (*page)[Id::Tiles];
  const TileOrder& order = front.order;
  for (const uint16_t number : order) {
    AppendTile(front.session, list, kTiles[number - kDefaultOrder.front()]);
  }
  list.Own().value = [ids = gui::IdList(order.begin(), order.end())] { return ids; };
  list.Own().on_activate = [&front](const gui::Value& parameter) {
    OnTilesDropped(front, parameter);
  };
  AddPageTrait(front.session, *page, PageTrait::HidesKeyboard);
  return page;
}

}  // namespace

void ShowFrontPage(Session& session) {
  FrontPage& front = session.Part<FrontPage>();
  front.page = BuildFrontPage(front);
  SetCurrentScreen(session, *front.page);
  ShowCurrentScreen(session);
}

void SaveFrontPageLayout(Session& session) {
  FrontPage& front = session.Part<FrontPage>();
  if (front.order_is_saved) return;
  front.order_is_saved =
      !Failed(uefi::WriteVariable(kLayoutOrder, uefi::kStoredRuntime, BytesOf(front.order)));
}

}  // namespace vorq::screens
