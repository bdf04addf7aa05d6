#include "screens/session/hot_keys.h"

#include "contracts/board_item_control.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/saving.h"
#include "screens/kiv/kiv_page.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_editor.h"
#include "screens/session/session.h"
#include "screens/tools/gui_boot_menu.h"
#include "screens/zuvo/zuvo_page.h"
#include "strings/dialogs.h"

namespace vorq::screens {
namespace {

struct SetupHotKeyRow {
  uint16_t scan_code;
  void (*handler)(Session& session);
};

constexpr SetupHotKeyRow kSetupHotKeyTable[] = {
    {SCAN_F1, HandleKeyF1},    // General help.
    {SCAN_F2, HandleKeyF2},    // Previous values.
    {SCAN_F3, HandleKeyF3},    // Favourites.
    {SCAN_F5, HandleKeyF5},    // Optimized defaults.
    {SCAN_F6, HandleKeyF6},    // Fan control.
    {SCAN_F7, HandleKeyF7},    // Kiv Mode and back.
    {SCAN_F8, HandleKeyF8},    // Boot menu.
    {SCAN_F10, HandleKeyF10},  // Save.
    {SCAN_F12, HandleKeyF12},  // Screen capture.
    {SCAN_ESC, HandleKeyEsc},  // Leave.
};

constexpr uint32_t kNoModifier = 0;

bool IsOnAdvancedMode(Session& session) {
  return IsCurrentPage(session, AdvancedModePage(session));
}
bool IsOnKivMode(const Session& session) { return IsCurrentPage(session, KivModePage(session)); }

// The pages from which settings are saved and loaded.
bool IsOnSettingsPage(Session& session) {
  return IsOnAdvancedMode(session) || IsOnKivMode(session);
}

}  // namespace

bool DispatchSetupHotKey(Session& session, const KeyCodeRecord& key) {
  if (key.character != 0 || !MatchShiftState(key.shift_state, kNoModifier)) return false;
  for (const SetupHotKeyRow& row : kSetupHotKeyTable) {
    if (row.scan_code != key.scan_code) continue;
    row.handler(session);
    return true;
  }
  return false;
}

void HandleKeyF1(Session& session) {
  if (!IsOnAdvancedMode(session)) return;
  Confirm(session, {.title = strings::kGeneralHelpTitle,
                    .message = strings::kGeneralHelp,
                    .tone = MessageTone::Notice});
}

void HandleKeyF2(Session& session) {
  if (IsOnAdvancedMode(session)) ConfirmLoadPreviousValues(session);
}

void HandleKeyF3(Session& session) {
  if (IsOnAdvancedMode(session)) OpenPinnyEditor(session);
}

void HandleKeyF5(Session& session) {
  if (IsOnSettingsPage(session)) ConfirmLoadOptimizedDefaults(session);
}

void HandleKeyF6(Session& session) {
  if (IsOnSettingsPage(session)) OpenZuvoPage(session);
}

void HandleKeyF7(Session& session) {
  if (IsOnKivMode(session)) return LeaveKivModePage(session);
  if (IsOnAdvancedMode(session)) ShowKivModePage(session);
}

void HandleKeyF8(Session& session) {
  const bool allowed = ReadBoardItemControl().ValueOr({}).boot_menu_in_setup != 0;
  if (allowed && IsOnKivMode(session)) OpenGuiBootMenu(session);
}

void HandleKeyF10(Session& session) {
  StageKivBootOrder(session);
  if (IsOnSettingsPage(session)) OpenSaveDialog(session);
}

void HandleKeyEsc(Session& session) {
  if (IsOnAdvancedMode(session)) return LeaveFormPage(session);
  if (IsCurrentPage(session, ZuvoPage(session))) return LeaveZuvoPage(session);
  if (IsCurrentPage(session, PinnyEditorPage(session))) return LeavePinnyEditor(session);
  ShowCurrentScreen(session);
}

}  // namespace vorq::screens
