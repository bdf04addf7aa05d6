// The client's side of PAP (RFC 1334) and of CHAP with MD5 (RFC 1994).
#pragma once

#include <string>

#include "base/scope.h"
#include "update/net/ppp/ppp_packet.h"

namespace vorq::net {

enum class Verdict { None, Accepted, Refused };

// Each part has at most 255 bytes. The peer is never asked to authenticate itself.
class Authentication : Pinned {
 public:
  Authentication(PppLink& link, std::string_view name, std::string_view password)
      : link_(link), name_(name), password_(password) {}
  ~Authentication() { Forget(); }

  // Once nothing more is to be answered. PAP needs the login no more once the peer has taken it;
  // CHAP answers the challenges that may come while the link is up.
  void Forget();

  // PAP sends the password in the clear.
  void SendPapRequest() const;
  static Verdict InterpretPap(const ControlPacket& packet);
  // Answers every challenge.
  Verdict InterpretChap(const ControlPacket& packet) const;

 private:
  EFI_STATUS SendChapResponse(const ControlPacket& challenge) const;

  PppLink& link_;
  std::string name_;
  std::string password_;
};

}  // namespace vorq::net
