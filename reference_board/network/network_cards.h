// What the network update needs of a platform's network stack, and the stock one lacks.
#pragma once

#include <deque>
#include <list>

#include "base/bytes.h"
#include "base/instance.h"
#include "contracts/network_update.h"
#include "reference_board/common/patch.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {

// Marks each card with the IPv4 Config protocol, and steps in between the card and the IP stack to
// carry IP inside the session that VorqPppoeData describes.
class NetworkCards : public Instance<NetworkCards> {
 public:
  EFI_STATUS Start();

 private:
  using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

  struct Card {
    const VorqPppoeData* Session() const;
    EFI_STATUS Transmit(const VorqPppoeData& session, void* buffer, ByteView frame);
    EFI_STATUS GetStatus(uint32_t* interrupts, void** recycled);
    Result<Bytes> Receive(const VorqPppoeData& session, MutableByteView buffer);

    Snp* snp;
    uefi::InstalledProtocol marker;
    Patch<decltype(Snp::Transmit)> transmit;
    Patch<decltype(Snp::Receive)> receive;
    Patch<decltype(Snp::GetStatus)> get_status;
    std::list<Bytes> being_sent;   // Our frames, until the card gives them back.
    std::deque<void*> to_recycle;  // The stack's buffers that the card never saw.
    std::deque<Bytes> arp_replies;
  };

  void Adopt(EFI_HANDLE handle);
  static Card& CardOf(const Snp* snp);
  static EFI_STATUS Transmit(Snp* snp, size_t header_size, size_t size, void* buffer,
                             EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type);
  static EFI_STATUS Receive(Snp* snp, size_t* header_size, size_t* size, void* buffer,
                            EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type);

  std::list<Card> cards_;
  uefi::ProtocolWatch watch_;
};

}  // namespace vorq::board
