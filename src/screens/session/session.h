// The owner of one graphical setup session: the toolkit, every page, and all their state.
#pragma once

#include "base/instance.h"
#include "gui/core/toolkit.h"
#include "screens/model/node.h"
#include "screens/session/part_set.h"
#include "screens/session/screens.h"
#include "screens/session/session_links.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

class Session : public Instance<Session> {
 public:
  // The session is the engine's screens for its life.
  Session(Screens& screens, post::Post& post, engine::Engine& engine,
          EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, PointerDeviceProtocol& pointer);
  ~Session();

  // A screen's state for this session, made on first use: `struct ZuvoScreen { NodeRef page; int
  // fan; };` in its own source file, asked for as `session.Part<ZuvoScreen>()`. A constructor may
  // use other parts, but must not ask for its own; `T(Session&)` is preferred to `T()`.
  template <typename T>
  T& Part() {
    return parts_.Get<T>(*this);
  }
  PartSet& parts() { return parts_; }
  const PartSet& parts() const { return parts_; }

  Screens& screens() { return screens_; }
  // The boot manager that entered this session; its options and flow requests are set from here.
  post::Post& post() { return post_; }
  // The engine whose pages and values the session shows, for the session's life.
  engine::Engine& engine() const { return engine_; }

  // What ShowPage showed last, dialogs included.
  WeakPtr<PageItemNode> current_page_node;
  // The screen that dialogs return to, the form shown inside Advanced Mode, and the item that gets
  // the focus back.
  WeakPtr<PageItemNode> current_screen_node;
  WeakPtr<PageItemNode> current_form_page_node;
  WeakPtr<ItemRecord> current_record;
  // The form on the screen. Its page number is the engine's `current_page_number`.
  uint16_t current_form_id = 0;

  bool setup_engine_prepared = false;
  bool hide_board_image = false;
  // While set, only F12 of the hot keys acts. Set it with a ScopedValue.
  bool modal_dialog_active = false;
  // While set, a refresh also enters unchanged widgets in the focus list.
  bool page_switch_pending = false;
  // Has the main loop show the current screen again.
  bool page_refresh_pending = false;
  // Cleared while a date or time picker is open.
  bool tick_refresh_enabled = true;

 private:
  Screens& screens_;
  post::Post& post_;
  engine::Engine& engine_;
  SessionLinks links_;
  gui::Toolkit toolkit_;
  PartSet parts_;
};

// Ends the main loop after its current turn. The machine is then reset if the engine's values
// have a reset due (`Values::reset_needed()`).
void EndSession();

// Whether the pointer driver asks periodic refreshes to skip this tick.
bool IsPointerBusy();

}  // namespace vorq::screens
