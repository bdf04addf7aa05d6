// IPv4 addresses, and how a card is set up to use one.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"
#include "uefi/abi/ip4.h"

namespace vorq::net {

using Ipv4Address = EFI_IPv4_ADDRESS;
using Routes = std::vector<EFI_IP4_ROUTE_TABLE>;

inline constexpr Ipv4Address kNoAddress = {};

struct IpConfig {
  Ipv4Address address = {};
  Ipv4Address subnet_mask = {};
  Routes routes;
};

inline Routes DefaultRoute(const Ipv4Address& gateway) { return {{.GatewayAddress = gateway}}; }

// A dotted quad. Blanks may precede it, and anything may follow it after a blank.
std::optional<Ipv4Address> TextToIPv4(StringView text);
std::string AddressText(const Ipv4Address& address);

}  // namespace vorq::net
