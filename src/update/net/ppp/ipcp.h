// The IP Control Protocol, which learns our address and two DNS servers.
#pragma once

#include "update/net/address.h"
#include "update/net/ppp/negotiation.h"

namespace vorq::net {

// When it ends, it takes LCP down with it.
class IpcpService final : public Negotiation {
 public:
  IpcpService(PppLink& link, Negotiation& lcp, const Ipv4Address& primary_dns,
              const Ipv4Address& secondary_dns);

  const Ipv4Address& address() const { return address_.value; }
  const Ipv4Address& primary_dns() const { return primary_dns_.value; }

 private:
  struct AddressOption {
    uint8_t type;
    std::string_view name;
    Ipv4Address value = {};
    bool wanted = true;
  };

  bool HasValidLength(const PppOption& option) const override;
  Bytes NextRequest() override;
  Objections CheckRequest(const PppOptions& options) override;
  bool CheckNak(const ControlPacket& packet, const PppOptions& options) override;
  void OnConfigureReject(const ControlPacket& packet, const PppOptions& options) override;
  bool OnOtherCode(const ControlPacket& packet) override;
  void Finish(PppState state) override;

  // Gives up the name servers that the peer refuses. True when it refuses our address.
  bool CheckReject(const ControlPacket& packet, const PppOptions& options);
  AddressOption* Find(uint8_t type);

  Negotiation& lcp_;
  AddressOption address_;
  AddressOption primary_dns_;
  AddressOption secondary_dns_;
  bool address_assigned_ = false;
};

}  // namespace vorq::net
