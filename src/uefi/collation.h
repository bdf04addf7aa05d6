// The firmware's rules for upper and lower case.
#pragma once

#include "uefi/abi/unicode_collation.h"
#include "uefi/protocol.h"

namespace vorq::uefi {

inline Result<EFI_UNICODE_COLLATION_PROTOCOL*> LocateUnicodeCollation() {
  using Collation = EFI_UNICODE_COLLATION_PROTOCOL;
  const Result<Collation*> current = LocateProtocol<Collation>();
  return current ? current : LocateProtocol<Collation>(Collation::kIso639Guid);
}

}  // namespace vorq::uefi
