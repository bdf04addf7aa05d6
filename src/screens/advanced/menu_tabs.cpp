#include "screens/advanced/menu_tabs.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "engine/forms/page_set.h"
#include "engine/variable_cache.h"
#include "gui/core/application.h"
#include "gui/core/toolkit.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_pages.h"
#include "screens/model/show_page.h"
#include "screens/rows/form_path.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::PageNumber;

struct TabRecord {
  uint16_t form_id = 0;
  EFI_GUID formset{};
  PageNumber own_page = 0;
  PageNumber page_to_show = 0;  // The last that was shown under this tab.
  WeakPtr<PageItemNode> node;
};

struct MenuTabs {
  std::vector<TabRecord> tabs;
  size_t active = 0;
  bool activation_blocked = false;
};

MenuTabs& Tabs() { return SessionPart<MenuTabs>(); }

template <typename Predicate>
TabRecord* FindTab(Predicate matches) {
  std::vector<TabRecord>& tabs = Tabs().tabs;
  const auto found = std::find_if(tabs.begin(), tabs.end(), matches);
  return found != tabs.end() ? &*found : nullptr;
}

TabRecord* FindTabOfForm(uint16_t form_id) {
  return FindTab([form_id](const TabRecord& tab) { return tab.form_id == form_id; });
}

TabRecord* FindTabAbove(PageNumber number) {
  if (Favourites()) return FindTabOfForm(kPinnyFormId);
  for (engine::PageRef page = engine::GetPageRecord(number);
       page && page->page_number != engine::kRootPage;
       page = engine::GetPageRecord(page->parent_page)) {
    TabRecord* tab =
        FindTab([&](const TabRecord& each) { return each.own_page == page->page_number; });
    if (tab != nullptr) return tab;
  }
  return nullptr;
}

bool IsAnimationWanted() {
  const ByteView setup = engine::FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  const Result<uint8_t> off = ReadAt<uint8_t>(setup, SetupVariable::kPageAnimationOff);
  return off && *off == 0;
}

void OpenTab(TabRecord& tab, FormChange change) {
  // The form that was shown last may have gone with its package.
  const engine::PageRef last = engine::GetPageRecord(tab.page_to_show);
  if (!last || last->hii_handle == nullptr) tab.page_to_show = tab.own_page;
  Favourites().reset();
  if (tab.form_id == kPinnyFormId) {
    Favourites() = 0;
    tab.page_to_show = tab.own_page;
  }
  PresentFormPage(tab.page_to_show, change);
}

void OnMenuTabClick(size_t index) {
  if (Tabs().activation_blocked) return;
  OpenTab(Tabs().tabs[index], IsAnimationWanted() ? FormChange::Animated : FormChange::AtOnce);
}

void AppendTab(PageItemNode& tab_bar, const engine::PageRecord& page) {
  PageItemNode& node = AppendChildItem(tab_bar, AdvancedId::Tab, gui::WidgetType::PushButton);
  const size_t index = Tabs().tabs.size();
  const TabRecord& tab = Tabs().tabs.emplace_back(TabRecord{
      page.form_id, page.formset.formset_guid, page.page_number, page.page_number, &node});
  node.Own().on_activate = [index](const gui::Value&) { OnMenuTabClick(index); };
  node.Own().value = [form_id = tab.form_id, formset = tab.formset]() -> gui::Value {
    const engine::PageRef form = FindPageByFormIdAndGuid(form_id, formset);
    return form ? GetPageTitle(*form) : gui::Value();
  };
}

}  // namespace

void BuildAdvancedMenuTabs(PageItemNode& tab_bar) {
  Tabs() = {};
  PageNumber main_page = engine::kRootPage;
  for (const engine::PageRef& page : engine::FormPages()) {
    if (page->hii_handle == nullptr) continue;
    if (page->form_id == kMenuFormId) {
      main_page = page->page_number;
    } else if (!page->Has(kPageHidden) &&
               (page->parent_page == engine::kRootPage || page->parent_page == main_page)) {
      AppendTab(tab_bar, *page);
    }
  }
  ApplyLayoutTable(tab_bar);
}

std::optional<PageNumber> FindStartTab() {
  if (Tabs().tabs.empty()) return std::nullopt;
  const TabRecord* start = FindTabOfForm(kStartFormId);
  return (start != nullptr ? *start : Tabs().tabs.front()).own_page;
}

void MarkActiveMenuTab(PageNumber page) {
  MenuTabs& menu = Tabs();
  if (menu.tabs.empty()) return;
  if (TabRecord* tab = FindTabAbove(page)) {
    tab->page_to_show = page;
    menu.active = static_cast<size_t>(tab - menu.tabs.data());
  }
  const PageItemNode* node = menu.tabs[menu.active].node.Get();
  if (node == nullptr || !IsCurrentPage(AdvancedModePage())) return;
  Session::Get().current_record = &node->Record();
  WithoutTabActivation([node] { gui::GetApplication().SetFocus(node->GetView()); });
}

void SelectMenuTab(uint16_t form_id) {
  if (TabRecord* tab = FindTabOfForm(form_id)) OpenTab(*tab, FormChange::AtOnce);
}

void WithoutTabActivation(const std::function<void()>& action) {
  const ScopedValue blocked(Tabs().activation_blocked, true);
  action();
}

}  // namespace vorq::screens
