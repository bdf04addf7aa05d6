// The state of POST and the boot manager, from the driver's entry until an operating system runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/instance.h"
#include "contracts/boot_platform.h"
#include "contracts/post_manager.h"
#include "contracts/ui_provider.h"

namespace vorq::post {

class SetupHost;

class Post : public Instance<Post> {
 public:
  explicit Post(SetupHost& setup_host);
  ~Post();

  SetupHost& setup_host() { return setup_host_; }

  // The installed table. A graphical session puts its own boxes into it while it runs.
  PostManagerProtocol manager;
  // Null until it has been found.
  UiProviderProtocol* ui_provider = nullptr;

  // Null on a board without one.
  const FastBootPolicy* fast_boot_policy = nullptr;

  PostStatus status = PostStatus::NotStarted;
  AccessLevel access_level = AccessLevel::None;
  // Other drivers' POST messages are refused while setup runs.
  bool output_enabled = true;
  bool gui_session_active = false;
  bool quiet_boot_logo_shown = false;

  // What the hot keys and the flow variables asked for. The first request wins.
  bool enter_setup_requested = false;
  BootFlow boot_flow = BootFlow::Normal;
  // The page that setup opens first; 0 for the usual one.
  uint16_t boot_flow_start_page = 0;
  // Booting is blocked: setup is entered again after every session.
  bool setup_only_mode = false;
  // Nothing when the boot popup was left without a choice.
  std::optional<uint16_t> selected_boot_menu_entry;

  bool boot_main_running = false;
  bool setup_entry_hooks_ran = false;

 private:
  // The state of the layer's single units. Each is an Instance, reached by its own type.
  struct Units;

  SetupHost& setup_host_;
  std::unique_ptr<Units> units_;
};

}  // namespace vorq::post
