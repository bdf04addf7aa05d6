// Sends and receives whole frames through the firmware's Managed Network Protocol.
#pragma once

#include <list>

#include "uefi/event.h"
#include "update/net/ppp/pppoe_client.h"
#include "update/net/service_child.h"

namespace vorq::net {

// Use it at TPL_CALLBACK, where its frames arrive too.
class MnpPort final : public FramePort, Pinned {
 public:
  // It listens for discovery frames at first.
  EFI_STATUS Open(EFI_HANDLE card);
  MacAddress own_address() const { return own_address_; }

  void Send(WipedBytes frame) override;
  EFI_STATUS Listen(EtherType type) override;

  // Reception goes on until it is stopped or the driver reports an error. EFI_ALREADY_STARTED
  // while it goes on.
  EFI_STATUS StartReceiving(std::function<void(ByteView)> on_frame);
  void StopReceiving();
  // Fetches a frame without waiting for the driver's own timer.
  void Poll() const { mnp_->Poll(mnp_.Get()); }

 private:
  struct Transmission {
    WipedBytes frame;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA data;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token;
    uefi::Event event;
  };

  EFI_STATUS Transmit(Transmission& transmission);
  EFI_STATUS ArmReceive();
  void OnFrameReceived();

  MacAddress own_address_ = {};
  uint16_t media_header_size_ = 0;
  std::list<Transmission> transmissions_;
  std::function<void(ByteView)> on_frame_;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_token_ = {};
  uefi::Event received_;
  bool armed_ = false;  // The driver holds the receive token.
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
};

}  // namespace vorq::net
