#include "screens/advanced/advanced_page.h"

#include "engine/engine.h"
#include "screens/advanced/advanced_layout.h"
#include "screens/advanced/faq_panel.h"
#include "screens/advanced/form_pages.h"
#include "screens/advanced/menu_tabs.h"
#include "screens/advanced/monitor_panel.h"
#include "screens/dialogs/hint.h"
#include "screens/dialogs/saving.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/page_table.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_editor.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/form_path.h"
#include "screens/session/hot_keys.h"
#include "screens/session/session.h"
#include "screens/tools/date_time_dialog.h"
#include "screens/tools/language_popup.h"
#include "screens/zuvo/zuvo_page.h"
#include "strings/advanced.h"
#include "strings/common.h"

namespace vorq::screens {
namespace {

using enum gui::WidgetType;
using Id = AdvancedId;

// The form area comes first, so that Tab and a lost focus both lead into the form.
constexpr PageTableRow kFrame[] = {
    {Id::Root, kNoParent, PageContainer},

    {Id::SetupContainer, Id::Root, SetupPageContainer},
    {Id::FormArea, Id::SetupContainer, PageContainer},
    {Id::TabRule, Id::SetupContainer, StateImage},
    {Id::TabBar, Id::SetupContainer, HorizontalListContainer},
    {Id::HelpRule, Id::SetupContainer, StateImage},
    {Id::HelpIcon, Id::SetupContainer, StateImage},
    {Id::HelpText, Id::SetupContainer, Label},

    // The clock comes before the shortcuts in the keyboard's order: Tab into the header reaches it
    // first, and Left goes on to it from the first shortcut.
    {Id::Header, Id::Root, PageContainer},
    {Id::BoardImage, Id::Header, StateImage},
    {Id::Wordmark, Id::Header, StateImage},
    {Id::ModeName, Id::Header, Label, strings::kAdvancedModeName},
    {Id::HeaderRule, Id::Header, StateImage},
    {Id::Clock, Id::Header, Clock},
    {Id::Shortcuts, Id::Header, HorizontalListContainer},
    {Id::LanguageButton, Id::Shortcuts, PushButton, strings::kLanguageButton},
    {Id::PinnyButton, Id::Shortcuts, PushButton, strings::kPinnyButton},
    {Id::ZuvoButton, Id::Shortcuts, PushButton, strings::kZuvoButton},
    {Id::HotKeysButton, Id::Shortcuts, PushButton, strings::kHotKeysButton},

    {Id::RightColumn, Id::Root, PageContainer},

    {Id::Footer, Id::Root, StateImage},
    {Id::FooterRule, Id::Root, StateImage},
    {Id::VersionLine, Id::Root, Label, strings::kVersionLine},
    {Id::BottomBar, Id::Root, FlowContainer},
    {Id::LastModifiedButton, Id::BottomBar, PushButton, strings::kLastModifiedButton},
    {Id::BarSeparator, Id::BottomBar, StateImage},
    {Id::KivModeButton, Id::BottomBar, PushButton, strings::kKivModeButton},
    {Id::BarSeparator, Id::BottomBar, StateImage},
    {Id::FaqButton, Id::BottomBar, PushButton, strings::kFaqButton},
};

// Built before they are first shown, beside the start form.
constexpr uint16_t kTopLevelForms[] = {kStartFormId,   kTuningFormId, kAdvancedFormId, kPinnyFormId,
                                       kMonitorFormId, kBootFormId,   kToolsFormId,    kExitFormId};

struct AdvancedMode {
  NodeRef page;
};

void BindShortcuts(Session& session, PageItemNode& page) {
  BindLanguageButton(session, page[Id::LanguageButton].Own());
  page[Id::HotKeysButton].Own().on_hover = HintOnHover(strings::kHotKeysHint);
  page[Id::HotKeysButton].Own().on_activate = [&session](const gui::Value&) {
    HandleKeyF1(session);
  };
  page[Id::KivModeButton].Own().on_activate = [&session](const gui::Value&) {
    ShowKivModePage(session);
  };
  page[Id::Clock].Own().on_activate = [&session](const gui::Value&) {
    OpenDateTimeDialog(session);
  };
  page[Id::LastModifiedButton].Own().on_activate = [&session](const gui::Value&) {
    OpenLastModifiedDialog(session);
  };
  BindZuvoButton(session, page[Id::ZuvoButton].Own());
  BindPinnyButton(session, page[Id::PinnyButton].Own());
  BindFaqButton(session, page[Id::FaqButton].Own());
}

NodeRef BuildAdvancedModeFrame(Session& session) {
  std::vector<ElementId> omitted;
  if (session.hide_board_image) omitted.emplace_back(Id::BoardImage);
  NodeRef page = BuildItemTree(kFrame, AdvancedFrameLayout(), omitted);
  page->Own().on_refresh = [&session] { TickCurrentForm(session); };
  (*page)[Id::SetupContainer].bind_callback = true;
  BindShortcuts(session, *page);
  AddPageTrait(session, *page, PageTrait::ShowsSettings);
  return page;
}

void ShowOnForm(Session& session, engine::PageNumber form) {
  PageItemNode& page = *AdvancedModePage(session);
  SetCurrentScreen(session, page);
  WithoutTabActivation(session, [&] { ShowPage(session, page); });
  ShowFormPage(session, form);
}

}  // namespace

void BuildAdvancedModePage(Session& session) {
  NodeRef& page = session.Part<AdvancedMode>().page;
  page = BuildAdvancedModeFrame(session);
  BuildAdvancedMenuTabs(session, (*page)[Id::TabBar]);
  BuildAdvancedMonitorPanel(session, (*page)[Id::RightColumn]);
  for (const uint16_t form_id : kTopLevelForms) {
    if (const engine::PageRef form = FindPageByFormId(session.engine(), form_id)) {
      BuildFormPages(session, form->page_number, form->page_number + 1U);
    }
  }
}

PageItemNode* AdvancedModePage(Session& session) { return session.Part<AdvancedMode>().page.Get(); }

EFI_STATUS ShowAdvancedModeStartForm(Session& session) {
  const std::optional<engine::PageNumber> start = FindStartTab(session);
  if (!start) return EFI_NOT_FOUND;
  Favourites(session).reset();
  ShowOnForm(session, *start);
  return EFI_SUCCESS;
}

void ShowAdvancedModePage(Session& session) {
  if (AdvancedModePage(session) != nullptr) {
    ShowOnForm(session, session.engine().current_page_number);
  }
}

}  // namespace vorq::screens
