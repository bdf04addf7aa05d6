// The updater as the setup screens reach it.
#pragma once

#include "screens/session/screens.h"
#include "update/net/network.h"

namespace vorq::update {

class Updater final : public screens::UpdateLink, Pinned {
 public:
  explicit Updater(screens::Screens& screens) : offered_(screens.update, this) {}

  void RunKivFlash(screens::Session& session) override;
  EFI_STATUS LaunchKestoProfile(screens::Session& session, KestoProfileCallback callback) override;

 private:
  net::Network network_{settings::kUpdateServers};
  ScopedValue<screens::UpdateLink*> offered_;
};

}  // namespace vorq::update
