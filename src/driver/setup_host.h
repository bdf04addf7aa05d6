// The boot manager's way up to the graphical setup.
#pragma once

#include "post/setup_host.h"

namespace vorq {

class GraphicalSetupHost final : public post::SetupHost {
 public:
  EFI_STATUS EnterGraphicalSetup() override;
  void SetGopMode1024() override;
};

}  // namespace vorq
