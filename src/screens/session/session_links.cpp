#include "screens/session/session_links.h"

#include "engine/forms/package_changes.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/saving.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/rows/control_rows.h"
#include "screens/session/baseline.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"

namespace vorq::screens {

SessionLinks::SessionLinks(engine::Engine& engine, Session& session)
    : engine_(engine), session_(session) {
  engine_.AttachScreens(this);
}
SessionLinks::~SessionLinks() { engine_.AttachScreens(nullptr); }

void SessionLinks::ShowPendingPage() {
  if (std::exchange(session_.page_refresh_pending, false)) ShowCurrentScreen(session_);
  // No key acts on the black page, so the loop must not rest on it.
  if (IsBackdropPageShown(session_)) EndSession();
}

void SessionLinks::ProcessPackageNotifications() {
  if (!session_.setup_engine_prepared) return;
  engine::ProcessPackageNotifications(engine_);
  // The form on the screen has gone and not come back: the engine leads to the list it was in.
  if (!session_.current_form_page_node) engine::ResetRemovedPages(engine_);
  if (engine::ProcessRefreshEvents(engine_)) RefreshCurrentPage(session_);
}

void SessionLinks::ShowInvalidInputRange(gui::Item* item) {
  const RefPtr<ItemRecord> record = static_cast<ItemRecord*>(item);
  const NodeRef page = session_.current_page_node.Lock();
  screens::ShowInvalidInputRange(session_);
  if (page) ShowPage(session_, *page, record.Get());
}

void SessionLinks::RefreshPageStateImage() {
  const NodeRef page = session_.current_page_node.Lock();
  if (!page) return;
  PageItemNode* node = page.Get();
  while (node->widget_type != gui::WidgetType::StateImage && !node->children.empty()) {
    node = node->children.front().Get();
  }
  if (node->widget_type == gui::WidgetType::StateImage) node->Mark(RefreshLevel::State);
  RefreshItemTree(session_, *page);
}

void SessionLinks::ConfirmResetWithoutSaving() { screens::ConfirmResetWithoutSaving(session_); }
void SessionLinks::ConfirmSaveAndExit() { screens::ConfirmSaveAndExit(session_); }
void SessionLinks::ConfirmExitWithoutSaving() { screens::ConfirmExitWithoutSaving(session_); }
void SessionLinks::LeaveCurrentForm() { screens::LeaveCurrentForm(session_); }
void SessionLinks::ReportSaveFailure() { screens::ReportSaveFailure(session_); }
void SessionLinks::OnFormPageRemoved(const engine::PageRecord& page) {
  RemoveFormPage(session_, page);
}
void SessionLinks::ShowFormPage(engine::PageNumber page) { screens::ShowFormPage(session_, page); }

// Its rows are built when it is first shown.
void SessionLinks::BuildFormPage(engine::PageNumber /*page*/) { ExtendChangeLogBaseline(session_); }

void SessionLinks::RunTextEntryDialog(EFI_HII_HANDLE strings, StringId title, StringId prompt,
                                      char16_t* text, size_t max_length) {
  screens::RunTextEntryDialog(session_, strings, title, prompt, text, max_length);
}

EFI_STATUS SessionLinks::LaunchKestoProfile(KestoProfileCallback callback) {
  UpdateLink* update = session_.screens().update;
  return update != nullptr ? update->LaunchKestoProfile(session_, callback) : EFI_UNSUPPORTED;
}

}  // namespace vorq::screens
