// The screens as the rest of the driver sees them, and what they keep from session to session.
#pragma once

#include <string>

#include "base/instance.h"
#include "contracts/setup_services.h"
#include "post/setup_host.h"
#include "screens/session/part_set.h"
#include "uefi/hardware.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

class Session;

// What the screens need of the updater above them.
class UpdateLink {
 public:
  virtual ~UpdateLink() = default;

  // Both show their page and return. A session whose engine is not prepared ends when the page
  // goes back to the current screen.
  virtual void RunKivFlash(Session& session) = 0;
  virtual EFI_STATUS LaunchKestoProfile(Session& session, KestoProfileCallback callback) = 0;
};

class Screens final : public Instance<Screens>, public post::SetupHost {
 public:
  explicit Screens(uefi::Hardware& hardware) : hardware_(hardware) {}

  EFI_STATUS EnterGraphicalSetup(post::Post& post) override;
  bool CanShowGraphicalSetup() override;
  void SetGopMode1024() override;

  // The ports and registers that the board pages read and the reset writes.
  uefi::Hardware& hardware() { return hardware_; }
  // The engine whose pages each session shows. The driver attaches it once the engine has started;
  // no session begins before that.
  void AttachEngine(engine::Engine& engine) { engine_ = &engine; }
  engine::Engine& engine();

  // Null in a driver without the updater.
  UpdateLink* update = nullptr;
  // The language at the first entry or the last save; discarding changes returns to it.
  std::string saved_language_code;
  // Like `Session::parts`, for state that outlives a session. It must hold no node and no view.
  PartSet parts;

 private:
  uefi::Hardware& hardware_;
  engine::Engine* engine_ = nullptr;
};

// Starts the firmware update, if the driver has one.
void RunKivFlash(Session& session);

}  // namespace vorq::screens
