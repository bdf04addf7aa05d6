#include "reference_board/network/network_cards.h"

#include <algorithm>
#include <bit>

#include "reference_board/network/pppoe_tunnel.h"

namespace vorq::board {
namespace {

constexpr size_t kEtherTypeOffset = 12;

}  // namespace

EFI_STATUS NetworkCards::Start() {
  watch_ = TRY(uefi::ProtocolWatch::Create(EFI_IP4_PROTOCOL::kBindingGuid, [this] {
    while (const std::optional<EFI_HANDLE> handle = watch_.NextHandle()) Adopt(*handle);
  }));
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_IP4_PROTOCOL::kBindingGuid)) Adopt(handle);
  return EFI_SUCCESS;
}

void NetworkCards::Adopt(EFI_HANDLE handle) {
  Snp* snp = uefi::FindProtocol<Snp>(handle);
  if (snp == nullptr || snp->Transmit == Transmit) return;
  Card& card = cards_.emplace_back();
  card.snp = snp;
  card.marker =
      uefi::InstalledProtocol::Install(EFI_IP4_CONFIG_PROTOCOL_GUID, nullptr, handle).ValueOr({});
  card.transmit.Apply(snp->Transmit, Transmit);
  card.receive.Apply(snp->Receive, Receive);
  card.get_status.Apply(snp->GetStatus, [](Snp* self, uint32_t* interrupts, void** recycled) {
    return CardOf(self).GetStatus(interrupts, recycled);
  });
}

NetworkCards::Card& NetworkCards::CardOf(const Snp* snp) {
  return *std::ranges::find(Get().cards_, snp, &Card::snp);
}

const VorqPppoeData* NetworkCards::Card::Session() const {
  const auto* session = uefi::FindProtocol<VorqPppoeData>();
  if (session == nullptr || session->Connected != 1) return nullptr;
  const ByteView own = ViewOf(&snp->Mode->CurrentAddress, session->ClientAddress.size());
  return SameBytes(own, session->ClientAddress) ? session : nullptr;
}

EFI_STATUS NetworkCards::Transmit(Snp* snp, size_t header_size, size_t size, void* buffer,
                                  EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                  uint16_t* type) {
  const uefi::ScopedTpl guard(TPL_CALLBACK);
  Card& card = CardOf(snp);
  if (const VorqPppoeData* session = card.Session()) {
    const MutableByteView frame(static_cast<uint8_t*>(buffer), size);
    // With a header size, the caller has left the header for the card to fill in.
    if (header_size != 0 && type != nullptr) WriteAt(frame, kEtherTypeOffset, std::byteswap(*type));
    const EFI_STATUS status = card.Transmit(*session, buffer, frame);
    if (status != EFI_UNSUPPORTED) return status;
  }
  return card.transmit.Original()(snp, header_size, size, buffer, source, destination, type);
}

// EFI_UNSUPPORTED for a frame that is to be sent as it is.
EFI_STATUS NetworkCards::Card::Transmit(const VorqPppoeData& session, void* buffer,
                                        ByteView frame) {
  if (std::optional<Bytes> reply = AnswerArpRequest(session, frame)) {
    arp_replies.push_back(*std::move(reply));
  } else if (std::optional<Bytes> wrapped = WrapIpFrame(session, frame)) {
    TRY(transmit.Original()(snp, 0, wrapped->size(), wrapped->data(), nullptr, nullptr, nullptr));
    being_sent.push_back(*std::move(wrapped));
  } else {
    return EFI_UNSUPPORTED;
  }
  to_recycle.push_back(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCards::Card::GetStatus(uint32_t* interrupts, void** recycled) {
  const uefi::ScopedTpl guard(TPL_CALLBACK);
  const auto is_recycled = [recycled](const Bytes& frame) { return frame.data() == *recycled; };
  do {
    TRY(get_status.Original()(snp, interrupts, recycled));
    if (recycled == nullptr) return EFI_SUCCESS;
  } while (being_sent.remove_if(is_recycled) > 0);
  if (*recycled == nullptr && !to_recycle.empty()) {
    *recycled = to_recycle.front();
    to_recycle.pop_front();
  }
  return EFI_SUCCESS;
}

EFI_STATUS NetworkCards::Receive(Snp* snp, size_t* header_size, size_t* size, void* buffer,
                                 EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                 uint16_t* type) {
  const uefi::ScopedTpl guard(TPL_CALLBACK);
  Card& card = CardOf(snp);
  const VorqPppoeData* session = card.Session();
  if (session == nullptr) {
    return card.receive.Original()(snp, header_size, size, buffer, source, destination, type);
  }
  const MutableByteView space(static_cast<uint8_t*>(buffer), *size);
  const Bytes frame = TRY(card.Receive(*session, space));
  *size = CopyBytes(space, frame);
  const size_t address_size = snp->Mode->HwAddressSize;
  if (header_size != nullptr) *header_size = snp->Mode->MediaHeaderSize;
  if (destination != nullptr) CopyBytes(destination->Addr, space.first(address_size));
  if (source != nullptr) CopyBytes(source->Addr, space.subspan(address_size, address_size));
  if (type != nullptr) *type = std::byteswap(ReadAt<uint16_t>(frame, kEtherTypeOffset).ValueOr(0));
  return EFI_SUCCESS;
}

Result<Bytes> NetworkCards::Card::Receive(const VorqPppoeData& session, MutableByteView buffer) {
  if (!arp_replies.empty()) {
    const ScopeExit taken([this] { arp_replies.pop_front(); });
    return arp_replies.front();
  }
  size_t size = buffer.size();
  TRY(receive.Original()(snp, nullptr, &size, buffer.data(), nullptr, nullptr, nullptr));
  const ByteView frame = buffer.first(size);
  std::optional<Bytes> unwrapped = UnwrapIpFrame(session, frame);
  return unwrapped ? *std::move(unwrapped) : ToVector(frame);
}

}  // namespace vorq::board
