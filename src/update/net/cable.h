// A link that is configured by DHCP.
#pragma once

#include "update/net/address.h"

namespace vorq::net {

Result<std::vector<EFI_HANDLE>> LocateCableDevices();

// Asks for a lease, for about eleven seconds. Nothing stays open afterwards.
Result<IpConfig> StartCable(EFI_HANDLE card);

}  // namespace vorq::net
