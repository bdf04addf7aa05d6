#include "screens/session/setup_pages.h"

#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/page_set.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/languages.h"
#include "engine/values.h"
#include "engine/values/storage.h"
#include "engine/variable_cache.h"
#include "gui/core/keyboard_glue.h"
#include "post/boot/main_flow.h"
#include "post/post.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/page_table.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_list.h"
#include "screens/rows/form_path.h"
#include "screens/session/baseline.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::HookId;

enum class Id { Backdrop };

constexpr int kBackdropHeight = 786;
constexpr PageTableRow kBackdropPage[] = {
    {Id::Backdrop, kNoParent, gui::WidgetType::PageContainer}};
constexpr LayoutRow kBackdropLayout[] = {
    {Id::Backdrop,
     {Box(0, 0, gui::kDesignWidth, kBackdropHeight), {gui::AttrTag::BackgroundColor, gfx::kBlack}}},
};

struct BackdropPage {
  NodeRef page = BuildItemTree(kBackdropPage, kBackdropLayout);
};

EFI_STATUS PrepareEngine(Session& session) {
  post::Post& post = session.post();
  post.enter_setup_requested = false;
  post::RunSetupEntryHooks(post);
  engine::Engine& engine = session.engine();
  TRY(engine::LoadPagesAndValues(engine));

  std::string& saved_language = session.screens().saved_language_code;
  if (saved_language.empty()) saved_language = engine.hii().languages.CurrentLanguageCode();
  engine::CallHook(HookId::HookSetupPagesInit);
  engine::CallHook(HookId::HookSetupEntryDone);
  if (const auto reset_request = engine::FindVarstoreF017(engine.variables())) {
    engine.values().cache.SetVariableNumber(*reset_request, 0, sizeof(uint16_t), 0);
  }
  ExtendChangeLogBaseline(session);
  return EFI_SUCCESS;
}

}  // namespace

void ShowBackdropPage(Session& session) {
  SetCurrentScreen(session, *session.Part<BackdropPage>().page);
  ShowCurrentScreen(session);
}

EFI_STATUS EnterSetupPages(Session& session) {
  ShowBackdropPage(session);
  if (!session.setup_engine_prepared) {
    TRY(PrepareEngine(session));
    PrepareKivModePage(session);
    session.Part<PinnyList>().LoadPinnyList();
    BuildAdvancedModePage(session);
  }
  TRY(ShowAdvancedModeStartForm(session));
  session.setup_engine_prepared = true;
  if (StartsInKivMode(session.engine().values().cache)) ShowKivModePage(session);
  return EFI_SUCCESS;
}

bool IsBackdropPageShown(Session& session) {
  return IsCurrentPage(session, session.Part<BackdropPage>().page.Get());
}

void LeaveCurrentForm(Session& session) {
  engine::Engine& engine = session.engine();
  const engine::PageRef page = engine::GetPageRecord(engine.page_set(), engine.current_page_number);
  if (!page || !session.current_form_page_node) return;
  if (HasParentForm(*page)) {
    LeaveFormPage(session);
  } else {
    ConfirmDiscardChanges(session);
  }
}

void DiscardSessionBuffers(Session& session) {
  if (gui::IsKeyboardShown()) gui::ToggleKeyboardPanel();
  const std::string& saved_language = session.screens().saved_language_code;
  engine::Languages& languages = session.engine().hii().languages;
  if (languages.CurrentLanguageCode() == saved_language) return;
  languages.SetCurrentLanguageCode(saved_language);
  RefreshBootScreens(session);
}

}  // namespace vorq::screens
