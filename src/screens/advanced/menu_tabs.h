// The tabs of Advanced Mode: one for each top-level form. A tab shows its form when it gets the
// focus, and passes the focus on into it.
#pragma once

#include <functional>
#include <optional>

#include "engine/forms/records.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

void BuildAdvancedMenuTabs(Session& session, PageItemNode& tab_bar);

// The page of the start form's tab, else of the first; nothing without tabs.
std::optional<engine::PageNumber> FindStartTab(Session& session);

// Marks the tab that the page lies under as the active one, and gives it the focus. The tab will
// show this page when it is next chosen. For a page under no tab, the active one stays.
void MarkActiveMenuTab(Session& session, engine::PageNumber page);

// Chooses the tab of that form as the user would, but without the animation.
void SelectMenuTab(Session& session, uint16_t form_id);

// While `action` runs, a tab that gets the focus shows nothing.
void WithoutTabActivation(Session& session, const std::function<void()>& action);

}  // namespace vorq::screens
