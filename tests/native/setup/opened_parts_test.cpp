// What opens from a row of a form, in every screen mode and language: it lies wholly in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "fake/display.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/containers/flow_container.h"
#include "gui/widgets/containers/vertical_list_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/picker.h"
#include "screens/advanced/advanced_page.h"
#include "screens/session/session.h"
#include "support/screen_modes.h"
#include "support/setup_fixture.h"

namespace vorq::screens {
namespace {

using test::ScreenMode;
// Main ends in its pickers; Boot has drop-down lists down to its last row.
constexpr StringView kTabNames[] = {u"Main", u"Boot"};
constexpr int kMostRowsOfATab = 40;

// What of the view the compositor lets show: the screen, cut by every ancestor that clips.
gfx::Rect SightOf(const gui::CView& view) {
  gfx::Rect sight = gfx::Rect::FromSize(0, 0, gui::ScreenWidth(), gui::ScreenHeight());
  for (const gui::CView* above = view.GetParent(); above != nullptr; above = above->GetParent()) {
    if (above->GetClipChildren()) sight = sight.Intersection(above->GetBounds());
  }
  return sight;
}

bool Opens(const gui::CWidget* widget) {
  return dynamic_cast<const gui::CPicker*>(widget) != nullptr ||
         dynamic_cast<const gui::CComboBox*>(widget) != nullptr;
}

const gui::CWidget* OpenerIn(const gui::CView& view) {
  if (const gui::CWidget* widget = gui::WidgetOf(&view); Opens(widget)) return widget;
  for (const RefPtr<gui::CView>& child : view.Children()) {
    if (const gui::CWidget* found = OpenerIn(*child)) return found;
  }
  return nullptr;
}

// The picker or drop-down list in the focused row of a form, if there is one.
const gui::CWidget* FocusedOpener() {
  for (const gui::CView* view = gui::GetFocusManager().FindTarget(gui::FocusTarget::Current);
       view != nullptr; view = view->GetParent()) {
    if (dynamic_cast<const gui::CFlowContainer*>(view->GetHandler()) != nullptr) {
      return OpenerIn(*view);
    }
  }
  return nullptr;
}

// Once the part has closed, no list above the widget stays scrolled past its end.
bool LeavesRoomBelowItsEnd(const gui::CWidget& widget) {
  for (const gui::CView* view = widget.GetView().GetParent(); view; view = view->GetParent()) {
    const auto* list = dynamic_cast<const gui::CVerticalListContainer*>(view->GetHandler());
    if (list == nullptr) continue;
    const gui::CView& rows = list->GetList();
    const int lowest_y = std::min(list->GetContentView().GetHeight() - rows.GetHeight(), 0);
    if (rows.GetY() < lowest_y) return true;
  }
  return false;
}

// The part that Enter opened, or null when the widget opens nothing.
const gui::CView* OpenedPart(const gui::CWidget* widget) {
  if (const auto* picker = dynamic_cast<const gui::CPicker*>(widget)) {
    return picker->IsOpen() ? &picker->GetView() : nullptr;
  }
  if (const auto* combo = dynamic_cast<const gui::CComboBox*>(widget)) {
    return combo->IsOpen() ? &combo->GetPopup().GetView() : nullptr;
  }
  return nullptr;
}

class OpenedPartsTest : public testing::TestWithParam<ScreenMode>, protected test::SetupFixture {
 protected:
  static gfx::Point MiddleOf(const PageItemNode& node) {
    const gfx::Rect box = node.GetView()->GetBounds();
    return {box.left + box.Width() / 2, box.top + box.Height() / 2};
  }
  // By its English name.
  static const PageItemNode& Tab(StringView name) {
    const std::vector<NodeRef>& tabs =
        (*AdvancedModePage(Session::Get()))[AdvancedId::TabBar].children;
    const auto tab = std::ranges::find(tabs, String(name), [](const NodeRef& node) {
      return std::get<String>(node->shown_value);
    });
    Require(tab != tabs.end(), "a tab is missing");
    return **tab;
  }

  // Opens each picker and drop-down list of the tab in turn, from the top down, so that each row
  // has just come into sight at the bottom edge; what it opens must show whole.
  // The focus goes back to the row that last had it.
  void ShowTopOf(const PageItemNode& tab) {
    Click(MiddleOf(tab));
    for (String row; row != Focused();) {
      row = Focused();
      Press(SCAN_UP);
    }
  }

  void OpenEveryRowOf(const PageItemNode& tab, const std::string& where) {
    ShowTopOf(tab);
    int opened = 0;
    for (int row = 0; row < kMostRowsOfATab; ++row) {
      const gui::CWidget* widget = FocusedOpener();
      if (widget != nullptr && widget->IsInteractive()) {
        Enter();
        const gui::CView* part = OpenedPart(widget);
        ASSERT_NE(part, nullptr) << where << ", " << Narrow(Focused());
        const gfx::Rect bounds = part->GetBounds();
        const gfx::Rect sight = SightOf(*part);
        EXPECT_TRUE(sight.Contains(bounds))
            << where << ", " << Narrow(Focused()) << ": (" << bounds.left << ", " << bounds.top
            << ") - (" << bounds.right << ", " << bounds.bottom << ") in (" << sight.left << ", "
            << sight.top << ") - (" << sight.right << ", " << sight.bottom << ")";
        ++opened;
        Press(SCAN_ESC);
        ASSERT_EQ(OpenedPart(widget), nullptr);
        EXPECT_FALSE(LeavesRoomBelowItsEnd(*widget)) << where << ", " << Narrow(Focused());
      }
      const String before = Focused();
      Press(SCAN_DOWN);
      if (Focused() == before) break;
    }
    EXPECT_GT(opened, 0) << where;
  }
};

TEST_P(OpenedPartsTest, WhatOpensFromARowShowsWholeInEveryLanguage) {
  firmware.display().SetModes({{GetParam().width, GetParam().height}});
  EnterSetup();
  ASSERT_EQ(gui::ScreenWidth(), static_cast<int>(GetParam().width));
  std::vector<const PageItemNode*> tabs;
  for (const StringView name : kTabNames) tabs.push_back(&Tab(name));
  engine::Languages& languages = engine::Engine::Get().hii().languages;
  for (size_t language = 0; language < languages.LanguageList().size(); ++language) {
    const std::string code(languages.CurrentLanguageCode());
    for (const PageItemNode* tab : tabs) {
      OpenEveryRowOf(*tab, code + ", " + Narrow(std::get<String>(tab->shown_value)));
    }
    ShowTopOf(*tabs.front());  // The language is Main's first row.
    Type(u"+");
    ASSERT_NE(languages.CurrentLanguageCode(), code);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, OpenedPartsTest, testing::ValuesIn(test::kScreenModes),
                         test::ScreenModeName);

}  // namespace
}  // namespace vorq::screens
