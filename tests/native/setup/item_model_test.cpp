// Trees, layouts and ShowPage, with small pages of the test's own over a running setup.
#include <gmock/gmock.h>

#include "fake/display.h"
#include "gui/widgets/widget.h"
#include "screens/model/item_passes.h"
#include "screens/model/page_table.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/common.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using testing::ElementsAre;
using testing::Pair;

enum class Id { Root, Panel, First, Second, Note };
enum class OtherId { Root, Panel };

constexpr PageTableRow kPage[] = {
    {Id::Root, kNoParent, SlidePageContainer},
    {Id::First, Id::Root, PushButton, strings::kEnabled},
    {Id::Second, Id::Root, PushButton, strings::kDisabled},
    {Id::Panel, Id::Root, PageContainer},
    {Id::Note, Id::Panel, Label, strings::kLanguageName},
};

constexpr gfx::Color kButtonText = 0xFF2B2C2D;
constexpr Style kButton[] = {Sized(120, 32), {FontSize, 16}, {ForegroundColor, kButtonText}};
constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kFullScreen, {BackgroundColor, gfx::kWhite}}},
    {Id::First, {At(-10, 100), kButton}},
    {Id::Second, {At(200, 100), kButton, {Width, 200}}},
    {Id::Panel, {Box(0, 200, 400, 40)}},
    {Id::Note, {kButton}},
};

struct TestPages {
  NodeRef first = BuildItemTree(kPage, kLayout);
  NodeRef second = BuildItemTree(kPage, kLayout);
};

class ItemModelTest : public testing::Test, protected test::SetupFixture {
 protected:
  static TestPages& Pages() { return Session::Get().Part<TestPages>(); }
  void Show(PageItemNode& page, const ItemRecord* focus = nullptr) {
    InLoop([&] { ShowPage(Session::Get(), page, focus); });
  }
};

TEST_F(ItemModelTest, LengthsFollowTheScreenAndColoursDoNot) {
  firmware.display().SetModes({{1920, 1080}});
  EnterSetup();
  PageItemNode& page = *Pages().first;
  Show(page);
  EXPECT_EQ(page.GetView()->GetBounds(), gfx::Rect::FromSize(0, 0, 1920, 1080));
  EXPECT_EQ(page[Id::First].GetView()->GetBounds(), gfx::Rect::FromSize(-18, 140, 225, 45));
  EXPECT_EQ(page[Id::Second].GetView()->GetWidth(), 375);
  EXPECT_EQ(page[Id::Second].widget->GetFontSize(), 22);
  EXPECT_EQ(page[Id::Note].GetView()->GetForegroundColor(), kButtonText);
}

TEST_F(ItemModelTest, AHairlineOnASmallerScreenStaysOnePixel) {
  firmware.display().SetModes({{800, 600}});
  EnterSetup();
  std::vector<std::pair<gui::AttrTag, int>> rule;
  for (const gui::AttrRecord& record : BuildAttrList({Box(24, 29, 796, 1), {Width, 0}})) {
    rule.emplace_back(record.Tag(), record.Int());
  }
  EXPECT_THAT(rule, ElementsAre(Pair(X, 18), Pair(Y, 22), Pair(Width, 621), Pair(Height, 1),
                                Pair(Width, 0)));
}

TEST_F(ItemModelTest, AnOmittedRowTakesItsChildrenAlongAndIdsKeepToTheirEnumeration) {
  EnterSetup();
  const ElementId omitted[] = {Id::Panel};
  const NodeRef page = BuildItemTree(kPage, kLayout, omitted);
  EXPECT_EQ(page->children.size(), 2);
  EXPECT_EQ(FindItemNode(*page, Id::Note), nullptr);
  EXPECT_EQ(FindItemNode(*Pages().first, OtherId::Panel), nullptr);
  EXPECT_EQ(FindItemNode(*page, Id::Root), nullptr);
  EXPECT_EQ(FindItemNodeByRecord(&page->Record(), *page), page.Get());
}

TEST_F(ItemModelTest, APageKeepsItsWidgetsAndOnlyTheOneInFrontTicks) {
  EnterSetup();
  PageItemNode& first = *Pages().first;
  int ticks = 0;
  first.Own().on_refresh = [&ticks] { ++ticks; };
  Show(first);
  const gui::CView* view = first.GetView();
  Press(SCAN_RIGHT);
  Show(first);
  EXPECT_EQ(Focused(), u"Disabled");

  Show(*Pages().second);
  ticks = 0;
  Advance(2000);
  EXPECT_EQ(ticks, 0);

  Show(first, &first[Id::Second].Record());
  Advance(2000);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(first.GetView(), view);
  EXPECT_EQ(Focused(), u"Disabled");
}

TEST_F(ItemModelTest, AnItemBringsItsValueAndState) {
  EnterSetup();
  PageItemNode& page = *Pages().first;
  bool pressed = false;
  page[Id::Note].Own().value = [&pressed] { return String(pressed ? u"After" : u"Before"); };
  page[Id::Second].Own().state = [&pressed] {
    return pressed ? gui::WidgetState::Hidden : gui::WidgetState::Normal;
  };
  page[Id::First].Own().on_activate = [&](const gui::Value&) {
    pressed = true;
    UpdateItemTree(Session::Get(), page);
  };
  Show(page);
  EXPECT_THAT(Texts(), ElementsAre(u"Enabled", u"Disabled", u"Before"));
  Enter();
  EXPECT_THAT(Texts(), ElementsAre(u"Enabled", u"After"));
}

TEST_F(ItemModelTest, AHandlerMayReplaceTheTreeThatCalledIt) {
  EnterSetup();
  int rebuilds = 0;
  std::function<void()> rebuild = [&] {
    ++rebuilds;
    Pages().first = BuildItemTree(kPage, kLayout);
    (*Pages().first)[Id::First].Own().on_activate = [&](const gui::Value&) { rebuild(); };
    ShowPage(Session::Get(), *Pages().first);
  };
  InLoop(rebuild);
  const size_t pages = Pages().first->GetView()->GetParent()->Children().size();
  Enter();
  Click(u"Enabled");
  EXPECT_EQ(rebuilds, 3);
  EXPECT_EQ(Pages().first->GetView()->GetParent()->Children().size(), pages);
  EXPECT_EQ(Focused(), u"Enabled");
}

TEST_F(ItemModelTest, APageThatIsRefreshedUnderAnotherDoesNotTakeItsKeys) {
  EnterSetup();
  Show(*Pages().first);
  InLoop([] {
    Session& session = Session::Get();
    UpdateItemTree(session, *session.current_screen_node);
  });
  EXPECT_EQ(gui::GetFocusManager().FindTarget(gui::FocusTarget::Last),
            (*Pages().first)[Id::Second].GetView());
}

}  // namespace
}  // namespace vorq::screens
