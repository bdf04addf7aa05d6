#include "screens/advanced/menu_tabs.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "engine/values.h"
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
  explicit MenuTabs(Session& owner) : session(owner) {}

  Session& session;
  std::vector<TabRecord> tabs;
  size_t active = 0;
  bool activation_blocked = false;
};

template <typename Predicate>
TabRecord* FindTab(MenuTabs& menu, Predicate matches) {
  std::vector<TabRecord>& tabs = menu.tabs;
  const auto found = std::find_if(tabs.begin(), tabs.end(), matches);
  return found != tabs.end() ? &*found : nullptr;
}

TabRecord* FindTabOfForm(MenuTabs& menu, uint16_t form_id) {
  return FindTab(menu, [form_id](const TabRecord& tab) { return tab.form_id == form_id; });
}

TabRecord* FindTabAbove(MenuTabs& menu, PageNumber number) {
  if (Favourites(menu.session)) return FindTabOfForm(menu, kPinnyFormId);
  const engine::PageSet& set = menu.session.engine().page_set();
  for (engine::PageRef page = engine::GetPageRecord(set, number);
       page && page->page_number != engine::kRootPage;
       page = engine::GetPageRecord(set, page->parent_page)) {
    TabRecord* tab =
        FindTab(menu, [&](const TabRecord& each) { return each.own_page == page->page_number; });
    if (tab != nullptr) return tab;
  }
  return nullptr;
}

bool IsAnimationWanted(engine::VariableCache& cache) {
  const ByteView setup = cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  const Result<uint8_t> off = ReadAt<uint8_t>(setup, SetupVariable::kPageAnimationOff);
  return off && *off == 0;
}

void OpenTab(Session& session, TabRecord& tab, FormChange change) {
  // The form that was shown last may have gone with its package.
  const engine::PageRef last = engine::GetPageRecord(session.engine().page_set(), tab.page_to_show);
  if (!last || last->hii_handle == nullptr) tab.page_to_show = tab.own_page;
  std::optional<size_t>& favourites = Favourites(session);
  favourites.reset();
  if (tab.form_id == kPinnyFormId) {
    favourites = 0;
    tab.page_to_show = tab.own_page;
  }
  PresentFormPage(session, tab.page_to_show, change);
}

void OnMenuTabClick(MenuTabs& menu, size_t index) {
  if (menu.activation_blocked) return;
  OpenTab(menu.session, menu.tabs[index],
          IsAnimationWanted(menu.session.engine().values().cache) ? FormChange::Animated
                                                                  : FormChange::AtOnce);
}

void AppendTab(MenuTabs& menu, PageItemNode& tab_bar, const engine::PageRecord& page) {
  PageItemNode& node = AppendChildItem(tab_bar, AdvancedId::Tab, gui::WidgetType::PushButton);
  const size_t index = menu.tabs.size();
  const TabRecord& tab = menu.tabs.emplace_back(TabRecord{
      page.form_id, page.formset.formset_guid, page.page_number, page.page_number, &node});
  node.Own().on_activate = [&menu, index](const gui::Value&) { OnMenuTabClick(menu, index); };
  node.Own().value = [&engine = menu.session.engine(), form_id = tab.form_id,
                      formset = tab.formset]() -> gui::Value {
    const engine::PageRef form = FindPageByFormIdAndGuid(engine, form_id, formset);
    return form ? GetPageTitle(*form) : gui::Value();
  };
}

}  // namespace

void BuildAdvancedMenuTabs(Session& session, PageItemNode& tab_bar) {
  MenuTabs& menu = session.Part<MenuTabs>();
  menu.tabs.clear();
  menu.active = 0;
  menu.activation_blocked = false;
  PageNumber main_page = engine::kRootPage;
  for (const engine::PageRef& page : engine::FormPages(session.engine())) {
    if (page->hii_handle == nullptr) continue;
    if (page->form_id == kMenuFormId) {
      main_page = page->page_number;
    } else if (!page->Has(kPageHidden) &&
               (page->parent_page == engine::kRootPage || page->parent_page == main_page)) {
      AppendTab(menu, tab_bar, *page);
    }
  }
  ApplyLayoutTable(tab_bar);
}

std::optional<PageNumber> FindStartTab(Session& session) {
  MenuTabs& menu = session.Part<MenuTabs>();
  if (menu.tabs.empty()) return std::nullopt;
  const TabRecord* start = FindTabOfForm(menu, kStartFormId);
  return (start != nullptr ? *start : menu.tabs.front()).own_page;
}

void MarkActiveMenuTab(Session& session, PageNumber page) {
  MenuTabs& menu = session.Part<MenuTabs>();
  if (menu.tabs.empty()) return;
  if (TabRecord* tab = FindTabAbove(menu, page)) {
    tab->page_to_show = page;
    menu.active = static_cast<size_t>(tab - menu.tabs.data());
  }
  const PageItemNode* node = menu.tabs[menu.active].node.Get();
  if (node == nullptr || !IsCurrentPage(session, AdvancedModePage(session))) return;
  session.current_record = &node->Record();
  WithoutTabActivation(session, [node] { gui::GetApplication().SetFocus(node->GetView()); });
}

void SelectMenuTab(Session& session, uint16_t form_id) {
  if (TabRecord* tab = FindTabOfForm(session.Part<MenuTabs>(), form_id)) {
    OpenTab(session, *tab, FormChange::AtOnce);
  }
}

void WithoutTabActivation(Session& session, const std::function<void()>& action) {
  const ScopedValue blocked(session.Part<MenuTabs>().activation_blocked, true);
  action();
}

}  // namespace vorq::screens
