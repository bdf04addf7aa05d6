#include "screens/session/hot_keys.h"

#include "screens/dialogs/confirm_dialog.h"
#include "screens/kiv/kiv_page.h"
#include "screens/pinny/pinny_editor.h"
#include "screens/tools/gui_boot_menu.h"
#include "screens/tools/screen_capture.h"
#include "screens/zuvo/zuvo_page.h"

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

}  // namespace vorq::screens
