// One graphical session from its start to its end.
#include "screens/session/screens.h"

#include "contracts/board_item_control.h"
#include "contracts/boot_platform.h"
#include "contracts/image_source.h"
#include "engine/cleanup.h"
#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/values.h"
#include "engine/version_strings.h"
#include "gui/core/application.h"
#include "gui/core/display.h"
#include "post/post.h"
#include "post/screen/post_screen.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/session/boot_popup.h"
#include "screens/session/session.h"
#include "screens/session/setup_pages.h"
#include "uefi/abi/graphics.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/hob.h"

namespace vorq::screens {
namespace {

constexpr uint16_t kResetControlPort = 0xCF9;
constexpr uint8_t kFullResetBit = 0x08;
constexpr uint8_t kFullReset = 0x0E;

// The pictures of the image source are good for as long as this lives.
class OpenImagePackage : Pinned {
 public:
  OpenImagePackage() {
    if (source_ != nullptr) source_->Begin(&kSetupImagePackage);
  }
  ~OpenImagePackage() {
    if (source_ != nullptr) source_->End(&kSetupImagePackage);
  }

 private:
  ImageSourceProtocol* source_ = uefi::FindProtocol<ImageSourceProtocol>();
};

// Other drivers get graphical boxes, and draw no progress bar over the setup.
PostManagerProtocol WithGraphicalEntries(PostManagerProtocol manager) {
  manager.ShowPostMessageBox = GuiShowPostMessageBox;
  manager.ShowPostMenu = GuiShowPostMenu;
  manager.ShowPostProgressBox = GuiShowPostProgressBox;
  manager.StartPostProgressBar = [](uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) {
    return EFI_SUCCESS;
  };
  manager.AdvancePostProgressBar = [] { return EFI_SUCCESS; };
  return manager;
}

bool IsUpdateBootMode() {
  const Result<uint32_t> mode = uefi::GetBootMode();
  return mode && (*mode == BOOT_ON_FLASH_UPDATE || *mode == BOOT_IN_RECOVERY_MODE);
}

bool IsUpdateRequested() {
  return uefi::ReadVariableAs<uint8_t>({kEnterKivUpdateName, kEnterKivUpdateGuid}).ValueOr(0) == 1;
}

// Shows the first page and runs the main loop. An error means that the engine could not be
// prepared; the loop then runs only for a firmware update.
EFI_STATUS RunScreens(post::Post& post, Session& session) {
  const ScopedValue lent(post.manager, WithGraphicalEntries(post.manager));
  session.hide_board_image = ReadBoardItemControl().ValueOr({}).hide_board_image != 0;
  ShowBackdropPage(session);
  if (post.status == PostStatus::BootMenu) ShowGuiBootPopup(session);
  post.status = PostStatus::GraphicalSession;

  const bool update_only = IsUpdateBootMode();
  const EFI_STATUS status = update_only ? EFI_SUCCESS : EnterSetupPages(session);
  UpdateLink* update = session.screens().update;
  if ((update_only || IsUpdateRequested()) && update != nullptr) update->RunKivFlash(session);
  gui::GetApplication().Run();
  return status;
}

void ResetMachine(uefi::Hardware& hardware) {
  engine::CallHook(engine::HookId::HookBeforeReset);
  if ((hardware.ReadPort8(kResetControlPort) & kFullResetBit) != 0) {
    hardware.WritePort8(kResetControlPort, kFullReset);
  } else {
    uefi::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
}

// What a session cannot run without.
struct SessionDevices {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = uefi::FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  PointerDeviceProtocol* pointer = uefi::FindProtocol<PointerDeviceProtocol>();

  bool present() const { return graphics != nullptr && pointer != nullptr; }
};

EFI_STATUS RunGuiSession(post::Post& post, Screens& screens) {
  const SessionDevices devices;
  if (!devices.present()) return EFI_NOT_FOUND;
  EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics = *devices.graphics;
  PointerDeviceProtocol& pointer = *devices.pointer;
  gui::SetGopMode1024(graphics);

  engine::Engine& engine = screens.engine();
  EFI_STATUS status = EFI_SUCCESS;
  bool engine_was_used = false;
  {
    const OpenImagePackage pictures;
    Session session(screens, post, engine, graphics, pointer);
    status = RunScreens(post, session);
    engine_was_used = session.setup_engine_prepared || Failed(status);
    gui::GetDisplay().Clear();
  }
  if (engine_was_used) engine::SetupEngineCleanup(engine);
  if (engine.values().reset_needed()) ResetMachine(screens.hardware());
  return status;
}

}  // namespace

EFI_STATUS Screens::EnterGraphicalSetup(post::Post& post) {
  post::StopPostTimer(post);
  engine::UpdateVersionStringAllLanguages(post.engine().hii().languages);
  return RunGuiSession(post, *this);
}

bool Screens::CanShowGraphicalSetup() { return SessionDevices().present(); }

engine::Engine& Screens::engine() {
  Require(engine_ != nullptr, "a session began before the engine started");
  return *engine_;
}

void Screens::SetGopMode1024() {
  if (auto* graphics = uefi::FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    gui::SetGopMode1024(*graphics);
  }
}

void RunKivFlash(Session& session) {
  if (UpdateLink* update = session.screens().update) update->RunKivFlash(session);
}

}  // namespace vorq::screens
