#include "update/net/address.h"

#include "base/format.h"

namespace vorq::net {

std::optional<Ipv4Address> TextToIPv4(StringView text) {
  constexpr StringView kBlanks = u" \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  const std::vector<StringView> parts = Split(text.substr(0, text.find_first_of(kBlanks)), u'.');
  Ipv4Address address;
  if (parts.size() != address.Addr.size()) return std::nullopt;
  for (size_t index = 0; index < parts.size(); ++index) {
    const std::optional<uint64_t> octet = ParseUnsigned(parts[index]);
    if (!octet || *octet > UINT8_MAX) return std::nullopt;
    address.Addr[index] = *octet;
  }
  return address;
}

std::string AddressText(const Ipv4Address& address) {
  const auto [a, b, c, d] = address.Addr;
  return Narrow(Format(u"%d.%d.%d.%d", a, b, c, d));
}

}  // namespace vorq::net
