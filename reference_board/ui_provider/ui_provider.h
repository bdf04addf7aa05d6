// An outside UI provider that asks its questions line by line, as suits a serial terminal.
#pragma once

#include "base/instance.h"
#include "contracts/ui_provider.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Fitted by the setting "ui_provider" = 1. Every line that it shows is also logged.
class LineUiProvider : public Instance<LineUiProvider> {
 public:
  EFI_STATUS Start();

  // The setup driver's strings, once it has shared them.
  EFI_HII_HANDLE strings = nullptr;

 private:
  UiProviderProtocol protocol_ = {};
  uefi::InstalledProtocol installed_;
};

}  // namespace vorq::board
