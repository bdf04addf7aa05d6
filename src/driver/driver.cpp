#include "driver/driver.h"

#include "driver/console_watch.h"
#include "driver/hook_table.h"
#include "engine/cleanup.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/forms/setup_database.h"
#include "engine/hii_context.h"
#include "engine/hooks.h"
#include "engine/values.h"
#include "gui/resources/image_cache.h"
#include "post/engine_link.h"
#include "post/post.h"
#include "post/post_manager.h"
#include "screens/session/screens.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"
#include "update/updater.h"

namespace vorq {
namespace {

using uefi::InstalledProtocol;

// The driver's interfaces, on one handle. Without the POST manager the others are left out.
class Interfaces {
 public:
  void Install(post::Post& post, engine::Engine& engine) {
    manager_ = InstalledProtocol::Install(post.manager).ValueOr({});
    if (!manager_) return;
    engine::RemoveOtherFormBrowsers();
    browser_ =
        InstalledProtocol::Install(engine.form_browser().protocol(), manager_.Handle()).ValueOr({});
    logo_status_ =
        InstalledProtocol::Install(post.services().bgrt_status, manager_.Handle()).ValueOr({});
  }

 private:
  InstalledProtocol manager_;
  InstalledProtocol browser_;
  InstalledProtocol logo_status_;
};

Result<engine::SetupDatabase> ReadSetupDatabase() {
  const Bytes blob = TRY(engine::FindSetupDataBlob(uefi::ImageHandle()));
  return engine::IndexSetupDataBlob(blob);
}

}  // namespace

// In the order of the entry's steps, and so destroyed in the reverse.
struct Driver::Parts {
  explicit Parts(const settings::UpdateServers& servers) : updater{screens, servers} {}

  engine::Hooks hooks{kHookTable};
  engine::HiiContext hii;
  gui::CImageCache images;
  // The runtime made it before the image entry; everything below is handed it.
  uefi::Hardware& hardware = uefi::Hardware::Get();
  screens::Screens screens{hardware};
  update::Updater updater;
  post::Post post{screens, hardware};
  post::EngineLink engine_link{post};
  std::optional<engine::Engine> engine;
  Interfaces interfaces;
  ConsoleWatch console_watch{post};
};

Driver::Driver(const settings::UpdateServers& servers) : parts_(std::make_unique<Parts>(servers)) {}
Driver::~Driver() = default;

EFI_STATUS Driver::SetupEngineEntry() {
  TRY(parts_->hii.LocateProtocols());
  Result<engine::SetupDatabase> database = ReadSetupDatabase();
  if (!database) {
    // Without its database the driver unloads, and leaves the console as it found it.
    engine::ResetConsole();
    return database.Status();
  }
  parts_->engine.emplace(std::move(*database), parts_->engine_link, parts_->hii);
  parts_->post.AttachEngine(*parts_->engine);
  parts_->screens.AttachEngine(*parts_->engine);
  TRY(parts_->engine->values().cache.Load());
  engine::CallHook(engine::HookId::HookEngineStart);
  parts_->interfaces.Install(parts_->post, *parts_->engine);
  return parts_->console_watch.RegisterConsoleNotifications();
}

}  // namespace vorq
