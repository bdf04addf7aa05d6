// The state of POST and the boot manager, from the driver's entry until an operating system runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/instance.h"
#include "contracts/boot_platform.h"
#include "contracts/post_manager.h"
#include "contracts/ui_provider.h"
#include "uefi/hardware.h"

namespace vorq::engine {
class Engine;
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

class SetupHost;
struct TextScreen;
struct PostDisplay;
class PostMessages;
class PostProgressBar;
struct PublishedBgrt;
class OpenTextBoxes;
struct BootOptions;
struct OptionNameStrings;
struct HotKeys;
struct HddSecurity;
struct CsmState;
struct ConsoleInWatch;
struct SharedLanguages;
struct PostServices;
struct PostScreen;

class Post : public Instance<Post> {
 public:
  Post(SetupHost& setup_host, uefi::Hardware& hardware);
  ~Post();

  SetupHost& setup_host() { return setup_host_; }
  // The ports, registers and memory that POST reads and writes without the firmware.
  uefi::Hardware& hardware() { return hardware_; }
  // The engine, whose values the boot flows read and change. The driver attaches it once it has
  // started, after POST's state is made; nothing in POST reaches it before that.
  void AttachEngine(engine::Engine& engine) { engine_ = &engine; }
  engine::Engine& engine();
  engine::VariableCache& cache();

  // Whether setup or a boot flow has been asked for; no further key is taken then.
  bool HasPendingRequest() const { return enter_setup_requested || boot_flow != BootFlow::Normal; }

  // The layer's single units, which live as long as POST does.
  TextScreen& text_screen();
  PostDisplay& display();
  PostMessages& messages();
  PostProgressBar& progress_bar();
  PublishedBgrt& bgrt();
  OpenTextBoxes& text_boxes();
  BootOptions& boot_options();
  OptionNameStrings& option_names();
  HotKeys& hot_keys();
  HddSecurity& hdd_security();
  CsmState& csm();
  ConsoleInWatch& console_in();
  SharedLanguages& shared_languages();
  PostServices& services();
  PostScreen& screen();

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
  struct Units;

  SetupHost& setup_host_;
  uefi::Hardware& hardware_;
  engine::Engine* engine_ = nullptr;
  std::unique_ptr<Units> units_;
};

// Other drivers, the firmware and the hook table call POST through plain functions that carry no
// context. `kPostEntry<F>` is such a function for `F(Post&, ...)`: it finds the live POST state,
// the one lookup by type on these roads, and hands it down.
template <auto kFunction>
struct PostEntryPoint;

template <typename R, typename... Arguments, R (*kFunction)(Post&, Arguments...)>
struct PostEntryPoint<kFunction> {
  static R Call(Arguments... arguments) { return kFunction(Post::Get(), arguments...); }
};

template <auto kFunction>
inline constexpr auto kPostEntry = &PostEntryPoint<kFunction>::Call;

}  // namespace vorq::post
