#include "screens/session/setup_pages.h"

#include "engine/defaults.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/page_set.h"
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
  if (saved_language.empty()) saved_language = engine::CurrentLanguageCode();
  engine::CallHook(HookId::HookSetupPagesInit);
  engine::CallHook(HookId::HookSetupEntryDone);
  if (const auto reset_request = engine::FindVarstoreF017(engine.variables())) {
    engine.values().cache.SetVariableNumber(*reset_request, 0, sizeof(uint16_t), 0);
  }
  ExtendChangeLogBaseline();
  return EFI_SUCCESS;
}

void ShowBackdrop(Session& session) {
  SetCurrentScreen(*session.Part<BackdropPage>().page);
  ShowCurrentScreen();
}

}  // namespace

EFI_STATUS EnterSetupPages() {
  Session& session = Session::Get();
  ShowBackdrop(session);
  if (!session.setup_engine_prepared) {
    TRY(PrepareEngine(session));
    PrepareKivModePage(session);
    session.Part<PinnyList>().LoadPinnyList();
    BuildAdvancedModePage(session);
  }
  TRY(ShowAdvancedModeStartForm());
  session.setup_engine_prepared = true;
  if (StartsInKivMode()) ShowKivModePage();
  return EFI_SUCCESS;
}

void ShowBackdropPage() { ShowBackdrop(Session::Get()); }

bool IsBackdropPageShown() { return IsCurrentPage(SessionPart<BackdropPage>().page.Get()); }

void LeaveCurrentForm() {
  Session& session = Session::Get();
  const engine::PageRef page = engine::GetPageRecord(session.engine().current_page_number);
  if (!page || !session.current_form_page_node) return;
  if (HasParentForm(*page)) {
    LeaveFormPage();
  } else {
    ConfirmDiscardChanges();
  }
}

void DiscardSessionBuffers() {
  if (gui::IsKeyboardShown()) gui::ToggleKeyboardPanel();
  const std::string& saved_language = Screens::Get().saved_language_code;
  if (engine::CurrentLanguageCode() == saved_language) return;
  engine::SetCurrentLanguageCode(saved_language);
  RefreshBootScreens();
}

}  // namespace vorq::screens
