// A PPPoE connection on one card.
#pragma once

#include "uefi/protocol.h"
#include "update/net/ppp/mnp_port.h"

namespace vorq::net {

// The access concentrator refused the account or its password. An error of the OEM range, so that
// no firmware call's status can be taken for it.
inline constexpr auto kLoginRefused =
    static_cast<EFI_STATUS>(EFI_ERROR_BIT | uint64_t{1} << 62 | 1);

struct SessionAddresses {
  Ipv4Address local;
  Ipv4Address primary_dns;
};

// VorqPppoeData, which is installed with the first session and only rewritten by later ones.
class PublishedSession : Pinned {
 public:
  EFI_STATUS Publish(const PppoeAddress& address);
  static void Withdraw();

 private:
  VorqPppoeData data_ = {};
  uefi::InstalledProtocol installed_;
};

// Destroying it stops it.
class PppoeService : Pinned {
 public:
  static Result<std::vector<EFI_HANDLE>> LocateDevices();
  static Result<std::unique_ptr<PppoeService>> Create(EFI_HANDLE card, const PppoeConfig& config);
  ~PppoeService();

  // EFI_UNSUPPORTED when no access concentrator gives us a session.
  EFI_STATUS Discovery();
  // Negotiates, and hands the session to the platform's IP stack. kLoginRefused when the
  // authentication fails, and EFI_UNSUPPORTED when anything else does.
  Result<SessionAddresses> Session(PublishedSession& published);
  // May be called at any time, and again.
  EFI_STATUS Stop();

 private:
  EFI_STATUS InitEnvironment(EFI_HANDLE card, const PppoeConfig& config);
  EFI_STATUS Await(const std::function<bool()>& done, uint64_t limit);

  MnpPort port_;
  // Nothing is sent through it. The platform's IP driver must be there before a session is of use.
  ServiceChild<EFI_IP4_PROTOCOL> ip_;
  std::optional<PppoeClient> client_;
  uefi::Event timer_;
};

}  // namespace vorq::net
