#include "screens/session/hot_keys.h"

#include "contracts/board_item_control.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/dialogs/confirmation.h"
#include "screens/dialogs/save_dialog.h"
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
  void (*handler)();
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

bool IsOnAdvancedMode() { return IsCurrentPage(AdvancedModePage()); }
bool IsOnKivMode() { return IsCurrentPage(KivModePage()); }

// The pages from which settings are saved and loaded.
bool IsOnSettingsPage() { return IsOnAdvancedMode() || IsOnKivMode(); }

}  // namespace

bool DispatchSetupHotKey(const KeyCodeRecord& key) {
  if (key.character != 0 || !MatchShiftState(key.shift_state, kNoModifier)) return false;
  for (const SetupHotKeyRow& row : kSetupHotKeyTable) {
    if (row.scan_code != key.scan_code) continue;
    row.handler();
    return true;
  }
  return false;
}

void HandleKeyF1() {
  if (!IsOnAdvancedMode()) return;
  Confirm({.title = strings::kGeneralHelpTitle,
           .message = strings::kGeneralHelp,
           .tone = MessageTone::Notice});
}

void HandleKeyF2() {
  if (IsOnAdvancedMode()) ConfirmLoadPreviousValues();
}

void HandleKeyF3() {
  if (IsOnAdvancedMode()) OpenPinnyEditor();
}

void HandleKeyF5() {
  if (IsOnSettingsPage()) ConfirmLoadOptimizedDefaults();
}

void HandleKeyF6() {
  if (IsOnSettingsPage()) OpenZuvoPage();
}

void HandleKeyF7() {
  if (IsOnKivMode()) return LeaveKivModePage();
  if (IsOnAdvancedMode()) ShowKivModePage();
}

void HandleKeyF8() {
  const bool allowed = ReadBoardItemControl().ValueOr({}).boot_menu_in_setup != 0;
  if (allowed && IsOnKivMode()) OpenGuiBootMenu(Session::Get());
}

void HandleKeyF10() {
  StageKivBootOrder();
  if (IsOnSettingsPage()) OpenSaveDialog();
}

void HandleKeyEsc() {
  if (IsOnAdvancedMode()) return LeaveFormPage();
  if (IsCurrentPage(ZuvoPage())) return LeaveZuvoPage();
  if (IsCurrentPage(PinnyEditorPage())) return LeavePinnyEditor();
  ShowCurrentScreen();
}

}  // namespace vorq::screens
