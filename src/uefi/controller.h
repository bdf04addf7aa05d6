// Which drivers hold a controller, and what they call it.
#pragma once

#include "base/text.h"
#include "uefi/abi/system_table.h"

namespace vorq::uefi {

// One use of a protocol on a handle.
struct ProtocolUse : EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_GUID protocol;
};

// The uses of every protocol on the handle, protocol by protocol.
std::vector<ProtocolUse> ListProtocolUses(EFI_HANDLE handle);

struct ControllerName {
  std::optional<String> name;
  // Whether some driver of the controller made the given child, named or not.
  bool child_matched = false;
};

// Asks the drivers that manage the controller, or that made its child, for an English name.
ControllerName LookUpControllerName(EFI_HANDLE controller, EFI_HANDLE child = nullptr);

}  // namespace vorq::uefi
