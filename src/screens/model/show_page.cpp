#include "screens/model/show_page.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/focus_manager.h"
#include "gui/core/hint_box.h"
#include "gui/core/keyboard_glue.h"
#include "gui/core/screen_root.h"
#include "gui/core/timers.h"
#include "screens/model/item_passes.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

constexpr int kTicksPerSecond = 10;

struct Pages {
  struct Trait {
    WeakPtr<PageItemNode> page;
    PageTrait trait;
  };

  bool Has(const PageItemNode& page, PageTrait trait) const {
    return std::ranges::any_of(
        traits, [&](const Trait& known) { return known.page == &page && known.trait == trait; });
  }

  std::vector<Trait> traits;
  gui::Timer timer;  // Ticks the page in front.
  bool keyboard_hidden_by_dialog = false;
};

void TickPage(Pages& pages, gui::CView& view) {
  gui::Timer& timer = pages.timer;
  if (timer.IsRunning()) {
    timer.SetView(view);
  } else {
    timer.Start(kTicksPerSecond, view);
  }
}

void PlaceKeyboard(Pages& pages, const PageItemNode& page) {
  const bool hides = pages.Has(page, PageTrait::HidesKeyboard);
  if (pages.keyboard_hidden_by_dialog ? !hides : hides && gui::IsKeyboardShown()) {
    gui::ToggleKeyboardPanel();
    pages.keyboard_hidden_by_dialog = hides;
  } else if (gui::IsKeyboardShown()) {
    gui::BringKeyboardPanelToFront();
  }
}

void MarkPagesWith(Session& session, PageTrait trait) {
  for (const Pages::Trait& known : session.Part<Pages>().traits) {
    if (known.page && known.trait == trait) MarkItemTreeForRefresh(*known.page);
  }
}

}  // namespace

void ShowPage(Session& session, PageItemNode& page, const ItemRecord* focus) {
  gui::CApplication& application = gui::GetApplication();
  const NodeRef keep(&page);
  // Losing the focus can commit an edit, and that can replace any node.
  const WeakPtr<PageItemNode> focus_node = FindItemNodeByRecord(focus, page);

  gui::GetScreenRoot().GetHintBox().GetView().SendToBack();
  const bool switches = !IsCurrentPage(session, &page) || page.GetView() == nullptr;
  if (switches) {
    application.CancelPointerCapture();
    application.ClearFocusables();
  }
  session.current_page_node = &page;
  if (page.GetView() == nullptr) CreateItemWidgets(session, page);
  {
    const ScopedValue pending(session.page_switch_pending, switches);
    RefreshItemTree(session, page);
  }
  if (gui::CView* view = page.GetView()) {
    view->BringToFront();
    TickPage(session.Part<Pages>(), *view);
  }
  gui::GetFocusManager().SetDefaultKeyView(page.GetView());
  PlaceKeyboard(session.Part<Pages>(), page);

  if (focus_node) application.SetFocus(focus_node->GetView());
  gui::GetFocusManager().GetCurrent();
}

void ShowCurrentScreen(Session& session) {
  if (session.current_screen_node) {
    ShowPage(session, *session.current_screen_node, session.current_record.Get());
  }
}

bool IsCurrentPage(const Session& session, const PageItemNode* page) {
  return page != nullptr && session.current_page_node == page;
}

void SetCurrentScreen(Session& session, PageItemNode& page, ItemRecord* focus) {
  session.current_screen_node = &page;
  session.current_record = focus != nullptr ? focus : &page.Record();
}

void DismissDialog(Session& session) {
  if (session.modal_dialog_active) {
    gui::GetApplication().ExitModal();
  } else {
    ShowCurrentScreen(session);
  }
}

void AddPageTrait(Session& session, PageItemNode& page, PageTrait trait) {
  Pages& pages = session.Part<Pages>();
  std::erase_if(pages.traits, [](const Pages::Trait& known) { return !known.page; });
  if (!pages.Has(page, trait)) pages.traits.push_back({&page, trait});
}

void RefreshSetupScreens(Session& session) { MarkPagesWith(session, PageTrait::ShowsSettings); }

void RefreshBootScreens(Session& session) {
  MarkPagesWith(session, PageTrait::ShowsBootList);
  RefreshSetupScreens(session);
}

}  // namespace vorq::screens
