// What happens when the user acts on a row of a form.
#include "engine/config_routing.h"
#include "engine/engine.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/hii_context.h"
#include "engine/languages.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "gui/core/application.h"
#include "gui/core/screen_root.h"
#include "post/boot/boot_options.h"
#include "post/post.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/password_dialog.h"
#include "screens/model/show_page.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/special_rows.h"
#include "screens/session/session.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

using engine::CallbackKind;
using engine::ControlRecord;
using gui::ItemAction;

// Owners write prompts of their own on the text console, so the whole screen is drawn again.
EFI_STATUS TellOwner(Session& session, const ControlRecord& control) {
  if (!control.interactive()) return EFI_SUCCESS;
  const EFI_STATUS status =
      engine::RunControlCallback(session.engine(), control, CallbackKind::Change);
  session.toolkit().screen_root().GetView().InvalidateRect();
  return status;
}

// The owner may refuse or alter the value; the next refresh shows what the cache holds then.
void ChangeValue(Session& session, const ControlRecord& control, ByteView value) {
  engine::Engine& engine = session.engine();
  Bytes stored(engine::GetControlStorageWidth(control));
  CopyBytes(stored, value);
  engine::SavePreviousValue(engine, &control);
  engine::VariableCache& cache = engine.values().cache;
  if (Failed(cache.SetVariableValue(control.variable_index, control.var_offset, stored))) return;
  if (control.reset_required()) engine.values().RequestReset();
  TellOwner(session, control);
}

void FollowLanguageVariable(Session& session) {
  const Bytes chosen =
      session.engine().values().cache.GetCachedVariableCopy(engine::kVarIndexLanguage);
  engine::Languages& languages = session.engine().hii().languages;
  if (AsciiFromBytes(chosen) == languages.CurrentLanguageCode()) return;
  languages.SetCurrentLanguageCode(AsciiFromBytes(chosen));
  session.page_refresh_pending = true;
}

void DeleteOption(Session& session, const ControlRecord& control, uint16_t number) {
  if (control.variable_index == engine::kVarIndexDeleteBootOption) {
    post::DeleteBootOption(session.post(), number);
  } else {
    post::DeleteDriverOption(session.post(), number);
  }
  ShowFormPage(session, session.engine().current_page_number);
}

void ChooseOption(Session& session, const ControlRecord& control, uint64_t index) {
  const std::vector<engine::ControlOption> options =
      engine::GetControlOptions(session.engine(), control).options;
  if (index >= options.size()) return;
  ChangeValue(session, control, BytesOf(options[index].value));
  if (control.variable_index == engine::kVarIndexLanguage) FollowLanguageVariable(session);
  // The first entry of such a list is its heading.
  if (IsDeleteOptionList(control) && index != 0) {
    DeleteOption(session, control, static_cast<uint16_t>(options[index].value));
  }
}

void SetClock(Session& session, const ControlRecord& control, const EFI_TIME& picked) {
  Result<EFI_TIME> time = uefi::GetTime();
  if (!time) return;
  if (control.type == ControlType::Date) {
    time->Year = picked.Year;
    time->Month = picked.Month;
    time->Day = picked.Day;
  } else {
    time->Hour = picked.Hour;
    time->Minute = picked.Minute;
    time->Second = picked.Second;
  }
  engine::SavePreviousValue(session.engine(), &control);
  if (Failed(uefi::RuntimeServices().SetTime(&*time))) return;
  const uint8_t flags = control.question.As<EFI_IFR_FLAGGED_QUESTION>().Flags;
  if ((flags & EFI_QF_DATE_TIME_STORAGE) == 0) TellOwner(session, control);
}

void FollowLink(Session& session, ControlRecord& control) {
  const bool handled = ActivateSpecialControl(session, control);
  if (!control.destination_page) return RefreshCurrentPage(session);
  engine::SavePreviousValue(session.engine(), nullptr);
  if (!control.interactive()) {
    if (!handled) ShowFormPage(session, *control.destination_page);
    return;
  }
  const EFI_STATUS status = TellOwner(session, control);
  const bool may_leave = status == EFI_SUCCESS || status == EFI_UNSUPPORTED;
  ShowFormPage(session, may_leave ? *control.destination_page : control.page_number);
}

void RunAction(Session& session, const ControlRecord& control) {
  engine::RouteActionConfig(session.engine(), control);
  engine::SavePreviousValue(session.engine(), nullptr);
  TellOwner(session, control);
}

void Activate(Session& session, EngineItem& item, const gui::Value& parameter) {
  ControlRecord& control = *item.control;
  if (control.type == ControlType::Ref) return FollowLink(session, control);
  if (control.type == ControlType::Password) return OpenPasswordDialog(session, item.control);

  if (control.type == ControlType::Action) {
    RunAction(session, control);
  } else if (control.type == ControlType::OneOf) {
    ChooseOption(session, control, NumberOf(parameter));
  } else if (const auto* number = std::get_if<uint64_t>(&parameter)) {
    ChangeValue(session, control, BytesOf(*number));
  } else if (const auto* text = std::get_if<String>(&parameter)) {
    ChangeValue(session, control, ElementBytes(*text));
  } else if (const auto* time = std::get_if<EFI_TIME>(&parameter)) {
    SetClock(session, control, *time);
  }
  // Even an unchanged value is given to the widget again: an edit box shows what was typed.
  if (item.node) item.node->Mark(RefreshLevel::Value);
  RefreshCurrentPage(session);
}

// A click on a prompt focuses the value beside it.
void FocusAfter(Session& session, const PageItemNode* label) {
  if (label == nullptr) return;
  session.toolkit().application().SetFocus(gui::CView::FindNextFocusable(label->GetView()));
}

}  // namespace

bool EngineItem::OnReport(Session& session, gui::ItemReport& report) {
  switch (report.action) {
    case ItemAction::RowFocus:
      if (kind != ItemKind::ControlRow) return false;
      ShowControlRowHelp(session, *this, NumberOf(report.parameter) != gui::kRowFocusLost);
      return true;
    case ItemAction::Activate:
      if (kind == ItemKind::ControlRow) return false;
      Activate(session, *this, report.parameter);
      return true;
    case ItemAction::Cancel:
      if (control->type == ControlType::Date || control->type == ControlType::Time) {
        RefreshCurrentPage(session);
      }
      return false;
    case ItemAction::LabelClick: FocusAfter(session, node.Get()); return true;
    default: return false;
  }
}

}  // namespace vorq::screens
