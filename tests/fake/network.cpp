#include "fake/network.h"

#include <algorithm>

#include "fake/firmware.h"
#include "fake/handles.h"
#include "uefi/firmware.h"

namespace vorq::fake {
namespace {

constexpr uint32_t kEthernetHeaderSize = 14;
constexpr uint16_t kStationPort = 1024;

template <typename Protocol>
NetworkCard& CardOf(Protocol* protocol) {
  CheckPriority("a network driver", TPL_CALLBACK);
  return *static_cast<Bound<Protocol, NetworkCard>*>(protocol)->owner;
}

template <typename Token>
EFI_STATUS Complete(Token* token, EFI_STATUS status = EFI_SUCCESS) {
  if (token == nullptr) return EFI_NOT_FOUND;
  token->Status = status;
  return uefi::BootServices().SignalEvent(token->Event);
}

EFI_TCP4_COMPLETION_TOKEN* Take(EFI_TCP4_IO_TOKEN*& token) {
  return token != nullptr ? &std::exchange(token, nullptr)->CompletionToken : nullptr;
}

ByteView ContentOf(const EFI_FRAGMENT_DATA& fragment) {
  return ViewOf(fragment.FragmentBuffer, fragment.FragmentLength);
}

template <typename Protocol>
EFI_STATUS AddRoute(Protocol* self, bool /*remove*/, EFI_IPv4_ADDRESS* /*subnet*/,
                    EFI_IPv4_ADDRESS* /*mask*/, EFI_IPv4_ADDRESS* gateway) {
  CardOf(self).gateways.push_back(*gateway);
  return EFI_SUCCESS;
}

}  // namespace

NetworkCard::NetworkCard()
    : handle_(Firmware::Get().handles().Install(EFI_IP4_CONFIG_PROTOCOL_GUID, nullptr, nullptr)) {
  const auto recycled = [](EFI_EVENT, void* card) {
    static_cast<NetworkCard*>(card)->lent_.reset();
  };
  uefi::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, recycled, this, &recycle_);
  Offer(ip_, [] {});
  OfferDhcp();
  OfferUdp();
  OfferTcp();
  OfferMnp();
}

NetworkCard::~NetworkCard() {
  if (children() != 0) Violation("a child of a network driver was not destroyed");
  if (lent_) Violation("a received buffer was not recycled");
  uefi::BootServices().CloseEvent(recycle_);
  Firmware::Get().handles().Remove(handle_);
}

size_t NetworkCard::children() const {
  return std::ranges::count_if(bindings_, [](const Binding& one) { return one.child != nullptr; });
}

EFI_EVENT NetworkCard::Lend(Bytes bytes) {
  if (lent_) Violation("a received buffer was not recycled");
  lent_ = std::move(bytes);
  return recycle_;
}

template <typename Protocol>
void NetworkCard::Offer(Protocol& protocol, std::function<void()> reset) {
  Binding& binding =
      bindings_.emplace_back(Binding{{}, Protocol::kGuid, &protocol, std::move(reset)});
  binding.CreateChild = [](auto* self, EFI_HANDLE* child) {
    if (const auto fault = Enter("CreateChild", TPL_CALLBACK)) return *fault;
    auto& own = *static_cast<Binding*>(self);
    if (own.child != nullptr) Violation("an abandoned child of a network driver is still open");
    *child = own.child = Firmware::Get().handles().Install(own.guid, own.interface, nullptr);
    return EFI_SUCCESS;
  };
  binding.DestroyChild = [](auto* self, EFI_HANDLE child) {
    auto& own = *static_cast<Binding*>(self);
    if (child != own.child) Violation("an unknown child was destroyed");
    own.reset();
    Firmware::Get().handles().Remove(std::exchange(own.child, nullptr));
    return EFI_SUCCESS;
  };
  Firmware::Get().handles().Install(Protocol::kBindingGuid, &binding, handle_);
}

void NetworkCard::OfferDhcp() {
  dhcp_.GetModeData = [](auto* self, EFI_DHCP4_MODE_DATA* mode) {
    *mode = CardOf(self).lease;
    return EFI_SUCCESS;
  };
  dhcp_.Configure = [](auto* self, EFI_DHCP4_CONFIG_DATA* config) {
    CardOf(self).dhcp_option = ToVector(BytesOf(**config->OptionList));
    return EFI_SUCCESS;
  };
  dhcp_.Start = [](auto* self, EFI_EVENT done) {
    NetworkCard& card = CardOf(self);
    ++card.dhcp_starts;
    if (card.dhcp_server == DhcpServer::Silent) return EFI_SUCCESS;
    card.lease.State = card.dhcp_server == DhcpServer::Answers ? Dhcp4Bound : Dhcp4Init;
    return uefi::BootServices().SignalEvent(done);
  };
  dhcp_.Stop = [](auto* self) {
    CardOf(self).lease.State = Dhcp4Stopped;
    return EFI_SUCCESS;
  };
  Offer<EFI_DHCP4_PROTOCOL>(dhcp_, [] {});
}

void NetworkCard::OfferUdp() {
  udp_.GetModeData = [](auto*, EFI_UDP4_CONFIG_DATA* config, auto...) {
    config->StationPort = kStationPort;
    return EFI_SUCCESS;
  };
  udp_.Configure = [](auto* self, EFI_UDP4_CONFIG_DATA* config) {
    CardOf(self).udp_configs.push_back(*config);
    return EFI_SUCCESS;
  };
  udp_.Routes = AddRoute;
  udp_.Transmit = [](auto* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    NetworkCard& card = CardOf(self);
    const ByteView datagram = ContentOf(token->Packet.TxData->FragmentTable[0]);
    if (card.on_datagram) card.datagram_ = card.on_datagram(datagram);
    return Complete(token);
  };
  udp_.Receive = [](auto* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    CardOf(self).udp_receive_ = token;
    return EFI_SUCCESS;
  };
  udp_.Cancel = [](auto* self, auto*) {
    return Complete(std::exchange(CardOf(self).udp_receive_, nullptr), EFI_ABORTED);
  };
  udp_.Poll = [](auto* self) { return CardOf(self).PollUdp(); };
  Offer<EFI_UDP4_PROTOCOL>(udp_, [this] { udp_.Cancel(&udp_, nullptr); });
}

EFI_STATUS NetworkCard::PollUdp() {
  if (udp_receive_ == nullptr || !datagram_) return EFI_NOT_READY;
  udp_data_ = {.RecycleSignal = Lend(*std::exchange(datagram_, {})), .FragmentCount = 1};
  udp_data_.DataLength = lent_->size();
  udp_data_.FragmentTable[0] = {udp_data_.DataLength, lent_->data()};
  udp_receive_->Packet.RxData = &udp_data_;
  return Complete(std::exchange(udp_receive_, nullptr));
}

void NetworkCard::OfferTcp() {
  tcp_.Configure = [](auto* self, EFI_TCP4_CONFIG_DATA* config) {
    NetworkCard& card = CardOf(self);
    Complete(Take(card.tcp_receive_), EFI_ABORTED);
    card.stream_.clear();
    card.stream_position_ = 0;
    card.closed_ = false;
    if (config == nullptr) return EFI_SUCCESS;
    card.tcp_access_point = config->AccessPoint;
    card.tcp_option = config->ControlOption != nullptr ? *config->ControlOption : EFI_TCP4_OPTION{};
    if (card.tcp_refuses_window_scaling && card.tcp_option.EnableWindowScaling) {
      return EFI_UNSUPPORTED;
    }
    const bool has_peer = config->AccessPoint.RemoteAddress != EFI_IPv4_ADDRESS{};
    return has_peer ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  };
  tcp_.Routes = AddRoute;
  tcp_.Connect = [](auto* self, EFI_TCP4_CONNECTION_TOKEN* token) {
    NetworkCard& card = CardOf(self);
    if (!card.on_request) return EFI_SUCCESS;
    ++card.connections;
    return Complete(&token->CompletionToken);
  };
  tcp_.Transmit = [](auto* self, EFI_TCP4_IO_TOKEN* token) {
    NetworkCard& card = CardOf(self);
    const ByteView request = ContentOf(token->Packet.TxData->FragmentTable[0]);
    card.stream_ = card.closed_ ? "" : card.on_request({request.begin(), request.end()});
    card.stream_position_ = 0;
    card.next_segment_at_ = Firmware::Get().clock().now();
    card.closed_ = card.closed_ || card.server_closes;
    return Complete(&token->CompletionToken);
  };
  tcp_.Receive = [](auto* self, EFI_TCP4_IO_TOKEN* token) {
    CardOf(self).tcp_receive_ = token;
    return EFI_SUCCESS;
  };
  tcp_.Close = [](auto*, EFI_TCP4_CLOSE_TOKEN* token) { return Complete(&token->CompletionToken); };
  tcp_.Poll = [](auto* self) { return CardOf(self).PollTcp(); };
  Offer<EFI_TCP4_PROTOCOL>(tcp_, [this] { tcp_.Configure(&tcp_, nullptr); });
}

EFI_STATUS NetworkCard::PollTcp() {
  const Microseconds now = Firmware::Get().clock().now();
  if (tcp_receive_ == nullptr || now < next_segment_at_) return EFI_NOT_READY;
  const std::string_view segment = std::string_view(stream_).substr(stream_position_, segment_size);
  if (segment.empty()) {
    return closed_ ? Complete(Take(tcp_receive_), EFI_CONNECTION_FIN) : EFI_NOT_READY;
  }
  EFI_TCP4_RECEIVE_DATA& data = *tcp_receive_->Packet.RxData;
  EFI_FRAGMENT_DATA& fragment = data.FragmentTable[0];
  data.DataLength = fragment.FragmentLength =
      CopyBytes({static_cast<uint8_t*>(fragment.FragmentBuffer), fragment.FragmentLength},
                ElementBytes(segment));
  stream_position_ += data.DataLength;
  next_segment_at_ = now + segment_gap;
  return Complete(Take(tcp_receive_));
}

void NetworkCard::OfferMnp() {
  using Token = EFI_MANAGED_NETWORK_COMPLETION_TOKEN;
  mnp_.GetModeData = [](auto*, auto*, EFI_SIMPLE_NETWORK_MODE* mode) {
    mode->MediaHeaderSize = kEthernetHeaderSize;
    CopyBytes(mode->CurrentAddress.Addr, kMacAddress);
    return EFI_SUCCESS;
  };
  mnp_.Configure = [](auto* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
    CardOf(self).ether_type_ = config->ProtocolTypeFilter;
    return EFI_SUCCESS;
  };
  mnp_.Transmit = [](auto* self, Token* token) {
    const NetworkCard& card = CardOf(self);
    if (card.on_frame) card.on_frame(ContentOf(token->Packet.TxData->FragmentTable[0]));
    return Complete(token);
  };
  mnp_.Receive = [](auto* self, Token* token) {
    CardOf(self).mnp_receive_ = token;
    return EFI_SUCCESS;
  };
  mnp_.Cancel = [](auto* self, auto*) {
    return Complete(std::exchange(CardOf(self).mnp_receive_, nullptr), EFI_ABORTED);
  };
  mnp_.Poll = [](auto* self) { return CardOf(self).PollMnp(); };
  Offer<EFI_MANAGED_NETWORK_PROTOCOL>(mnp_, [this] { mnp_.Cancel(&mnp_, nullptr); });
}

EFI_STATUS NetworkCard::PollMnp() {
  const Microseconds now = Firmware::Get().clock().now();
  while (!delayed_frames.empty() && delayed_frames.front().first <= now) {
    incoming_frames.push_back(std::move(delayed_frames.front().second));
    delayed_frames.pop_front();
  }
  if (mnp_receive_ != nullptr && Failed(frame_receive_error)) {
    return Complete(std::exchange(mnp_receive_, nullptr),
                    std::exchange(frame_receive_error, EFI_SUCCESS));
  }
  if (mnp_receive_ == nullptr || incoming_frames.empty()) return EFI_NOT_READY;
  Bytes frame = std::move(incoming_frames.front());
  incoming_frames.pop_front();
  const uint16_t type = frame[kEthernetHeaderSize - 2] << 8 | frame[kEthernetHeaderSize - 1];
  if (type != ether_type_) return EFI_SUCCESS;
  mnp_data_ = {.RecycleEvent = Lend(std::move(frame)), .HeaderLength = kEthernetHeaderSize};
  mnp_data_.DataLength = lent_->size() - kEthernetHeaderSize;
  mnp_data_.MediaHeader = lent_->data();
  mnp_data_.PacketData = lent_->data() + kEthernetHeaderSize;
  mnp_receive_->Packet.RxData = &mnp_data_;
  return Complete(std::exchange(mnp_receive_, nullptr));
}

}  // namespace vorq::fake
