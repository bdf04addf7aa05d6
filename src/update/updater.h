// The updater as the setup screens reach it.
#pragma once

#include "screens/session/screens.h"

namespace vorq::update {

class Updater final : public screens::UpdateLink, Pinned {
 public:
  explicit Updater(screens::Screens& screens) : offered_(screens.update, this) {}

  void RunKivFlash() override;
  EFI_STATUS LaunchKestoProfile(KestoProfileCallback callback) override;

 private:
  ScopedValue<screens::UpdateLink*> offered_;
};

}  // namespace vorq::update
