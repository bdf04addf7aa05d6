// The Link Control Protocol, as the client of an access concentrator.
#pragma once

#include "update/net/ppp/negotiation.h"

namespace vorq::net {

enum class NegotiatedAuth { None, Chap, Pap };

// Asks for an MRU of 1492 and a magic number.
class LcpService final : public Negotiation {
 public:
  explicit LcpService(PppLink& link);

  // How the peer wants us to authenticate ourselves.
  NegotiatedAuth negotiated_auth() const { return negotiated_auth_; }

  // Takes the protocol field and what follows it. A control packet goes back up to its Length,
  // anything else whole.
  void SendProtocolReject(ByteView rejected) const;

 private:
  bool HasValidLength(const PppOption& option) const override;
  Bytes NextRequest() override;
  Objections CheckRequest(const PppOptions& options) override;
  bool CheckNak(const ControlPacket& packet, const PppOptions& options) override;
  void OnConfigureReject(const ControlPacket& packet, const PppOptions& options) override;
  bool OnOtherCode(const ControlPacket& packet) override;

  void CheckAuthentication(const PppOption& option, Objections& objections);
  // Our own magic number, which the peer sends back when the line loops.
  bool IsLoopBack(const PppOption& option) const;
  Bytes FreshMagicNumber() const;
  void OnCodeReject();
  void SendEchoReply(const ControlPacket& request) const;

  NegotiatedAuth negotiated_auth_ = NegotiatedAuth::None;
  bool mru_wanted_ = true;
  bool magic_number_wanted_ = true;
  uint32_t magic_number_;  // The one that was sent last.
};

}  // namespace vorq::net
