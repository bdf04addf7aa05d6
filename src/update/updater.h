// The updater as the setup screens reach it.
#pragma once

#include "screens/session/screens.h"
#include "update/net/network.h"

namespace vorq::update {

class Updater final : public screens::UpdateLink, Pinned {
 public:
  Updater(screens::Screens& screens, const settings::UpdateServers& servers)
      : network_(servers), offered_(screens.update, this) {}

  void RunKivFlash(screens::Session& session) override;
  EFI_STATUS LaunchKestoProfile(screens::Session& session, KestoProfileCallback callback) override;

 private:
  net::Network network_;
  ScopedValue<screens::UpdateLink*> offered_;
};

}  // namespace vorq::update
