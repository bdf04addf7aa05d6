#include "screens/dialogs/saving.h"

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/languages.h"
#include "engine/save.h"
#include "engine/values.h"
#include "screens/dialogs/change_log.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/front/front_page.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_list.h"
#include "screens/session/screens.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "strings/post_screen.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { Changes };

constexpr int kTop = 168;
constexpr int kHeight = 440;

struct ChangesDialog {
  explicit ChangesDialog(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page;
  ChangeLog log;
};

void Close(ChangesDialog& dialog) {
  dialog.page = nullptr;
  ShowCurrentScreen(dialog.session);
}

// Saves, writes the listed changes to the change log, and resets: the save that logs.
void SaveAndExitSetup(ChangesDialog& dialog) {
  if (!SaveSettings(dialog.session)) return Close(dialog);
  // The settings are safe, and a log that finds no room is no reason to keep the user in setup.
  WriteChangeLog(dialog.log);
  EndSessionWithReset(dialog.session);
}

constexpr PageTableRow kSaveRows[] = {
    {Part::Message, Part::Root, Label, strings::kSaveAndResetQuestion},
    {Id::Changes, Part::Root, ListBox},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

constexpr PageTableRow kLastModifiedRows[] = {
    {Part::Message, Part::Root, Label, strings::kLastModifiedMessage},
    {Id::Changes, Part::Root, ListBox},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

constexpr LayoutRow kLayout[] = {
    {Part::Message, {{Height, 32}}},
    {Id::Changes,
     {Box(kDialogLeft - 3, kTop + 96, kDialogWidth + 6, 280),
      theme::kListBox,
      {FontSize, theme::kBodySize},
      {RowForegroundFocused, theme::kText},
      {RowBackgroundFocused, theme::kFocusedRow},
      {RowForegroundHoverFocused, theme::kText},
      {RowBackgroundHoverFocused, theme::kFocusedRow}}},
};

// Cancel closes it; an Ok button is left to the caller.
PageItemNode& BuildChangesDialog(ChangesDialog& dialog, uint16_t picture, StringId title,
                                 PageTable rows, std::vector<String> lines) {
  NodeRef& page = dialog.page;
  page = BuildDialog(dialog.session, {picture, title, kTop, kHeight}, rows, kLayout);
  const auto close = [&dialog] { Close(dialog); };
  page->Own().on_cancel = close;
  (*page)[Part::Cancel].Own().on_activate = [close](const gui::Value&) { close(); };
  if (lines.empty()) lines.push_back(engine::GetOwnString(strings::kNoChanges));
  OwnItem& list = (*page)[Id::Changes].Own();
  list.descriptor = [lines = std::move(lines)] { return gui::OptionListDescriptor{lines}; };
  list.value = [] { return uint64_t{0}; };
  list.on_cancel = close;
  return *page;
}

}  // namespace

void OpenSaveDialog(Session& session) {
  FinishPendingEdit(session);
  ChangesDialog& dialog = session.Part<ChangesDialog>();
  ChangeLog& log = dialog.log;
  log = BuildChangeLog(session);
  std::vector<String> lines = log.lines;
  lines.insert(lines.end(), log.unlogged_lines.begin(), log.unlogged_lines.end());
  PageItemNode& page = BuildChangesDialog(dialog, pictures::kDialogSave,
                                          strings::kSaveAndResetTitle, kSaveRows, std::move(lines));
  page[Part::Ok].Own().on_activate = [&dialog](const gui::Value&) { SaveAndExitSetup(dialog); };
  ShowDialog(session, page, &page[Part::Ok].Record());
}

void OpenLastModifiedDialog(Session& session) {
  ShowDialog(session,
             BuildChangesDialog(session.Part<ChangesDialog>(), pictures::kDialogHistory,
                                strings::kLastModifiedTitle, kLastModifiedRows, ReadChangeLog()));
}

bool SaveSettings(Session& session) {
  StoreKivEdits(session);
  const EFI_STATUS status = engine::SaveChangesNoPrompt(session.engine());
  if (status == engine::kSaveRefused) return false;
  SaveFrontPageLayout(session);

  // Even after a failure the other values have been stored.
  session.screens().saved_language_code = session.engine().hii().languages.CurrentLanguageCode();
  const PinnyList* favourites = session.parts().Find<PinnyList>();
  const bool favourites_stored = favourites == nullptr || favourites->Store() == EFI_SUCCESS;
  if (status == EFI_SUCCESS && favourites_stored) return true;
  session.engine().values().NoteSaved(true);
  ReportSaveFailure(session);
  return false;
}

void ReportSaveFailure(Session& session) {
  ShowMessageBoxIds(session, strings::kErrorTitle, strings::kSaveFailed);
}

void EndSessionWithReset(Session& session) {
  session.engine().values().RequestReset();
  EndSession(session);
}

void ResetSystemNow() {
  uefi::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace vorq::screens
