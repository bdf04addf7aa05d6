#include "update/net/ppp/mnp_port.h"

namespace vorq::net {
namespace {

constexpr ChildTraces kChildTraces = {
    .locate = {.failure = "Locate Mnp Service Binding Fail = %r\n"},
    .create = {"Create Mnp Child Handle\n", "Create Mnp Child Fail= %r\n"},
    .open = {.failure = "Open Mnp Protocol Fail= %r\n"},
};

// Copies the frame, and gives the driver its buffer back.
Bytes TakeFrame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& data) {
  Bytes frame = ToVector(ViewOf(data.MediaHeader, data.HeaderLength));
  Append(frame, ViewOf(data.PacketData, data.DataLength));
  uefi::BootServices().SignalEvent(data.RecycleEvent);
  return frame;
}

}  // namespace

EFI_STATUS MnpPort::Open(EFI_HANDLE card) {
  TRY(mnp_.Open(card, kChildTraces));
  TRY(Traced(Listen(EtherType::Discovery), "Include Mnp Configuration Table Fail = %r\n"));
  const auto mode = std::make_unique<EFI_SIMPLE_NETWORK_MODE>();
  TRY(Traced(mnp_->GetModeData(mnp_.Get(), nullptr, mode.get()),
             "Get Underlayer Mode(SnpMode) Fail = %r\n"));
  CopyBytes(own_address_, mode->CurrentAddress.Addr);
  media_header_size_ = mode->MediaHeaderSize;
  return EFI_SUCCESS;
}

EFI_STATUS MnpPort::Listen(EtherType type) {
  EFI_MANAGED_NETWORK_CONFIG_DATA config = {.ProtocolTypeFilter = std::to_underlying(type),
                                            .EnableUnicastReceive = true,
                                            .EnableBroadcastReceive = true,
                                            .FlushQueuesOnReset = true};
  return mnp_->Configure(mnp_.Get(), &config);
}

void MnpPort::Send(WipedBytes frame) {
  const auto transmission = transmissions_.insert(transmissions_.end(), {std::move(frame)});
  const auto release = [this, transmission] { transmissions_.erase(transmission); };
  transmission->event =
      Traced(uefi::Event::Create(EVT_NOTIFY_SIGNAL, release), "Create Event Fail\n").ValueOr({});
  if (!transmission->event || Failed(Traced(Transmit(*transmission), "Mnp Transmit Fail\n"))) {
    release();
  }
}

EFI_STATUS MnpPort::Transmit(Transmission& transmission) {
  const auto size = static_cast<uint32_t>(transmission.frame.size());
  transmission.data = {.DataLength = size - media_header_size_,
                       .HeaderLength = media_header_size_,
                       .FragmentCount = 1,
                       .FragmentTable = {{size, transmission.frame.data()}}};
  transmission.token = {transmission.event.Get(), EFI_NOT_READY, {.TxData = &transmission.data}};
  return mnp_->Transmit(mnp_.Get(), &transmission.token);
}

// After a receive error the next start arms the receive again.
EFI_STATUS MnpPort::StartReceiving(std::function<void(ByteView)> on_frame) {
  if (armed_) return Traced(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
  on_frame_ = std::move(on_frame);
  if (!received_) {
    received_ = TRY(uefi::Event::Create(EVT_NOTIFY_SIGNAL, [this] { OnFrameReceived(); }));
  }
  const EFI_STATUS status = ArmReceive();
  if (Failed(status)) received_ = {};
  return status;
}

EFI_STATUS MnpPort::ArmReceive() {
  receive_token_ = {received_.Get(), EFI_NOT_READY};
  const EFI_STATUS status = mnp_->Receive(mnp_.Get(), &receive_token_);
  armed_ = Succeeded(status);
  return status;
}

void MnpPort::OnFrameReceived() {
  armed_ = false;
  NetDebugPrint("~~PPPOE Frame Received~~\n");
  if (receive_token_.Status == EFI_ABORTED) NetDebugPrint("Frame Status Fail\n");
  if (Failed(receive_token_.Status) || receive_token_.Packet.RxData == nullptr) {
    return NetDebugPrint("Mnp error, Status=%r.\n", receive_token_.Status);
  }
  NetDebugPrint("PPPOE Input Frame\n");
  on_frame_(TakeFrame(*std::exchange(receive_token_.Packet.RxData, nullptr)));
  ArmReceive();
}

void MnpPort::StopReceiving() {
  if (!received_) return;
  mnp_->Cancel(mnp_.Get(), &receive_token_);
  received_ = {};
  armed_ = false;
  // A frame may have come whose notification will now never run.
  if (Succeeded(receive_token_.Status) && receive_token_.Packet.RxData != nullptr) {
    TakeFrame(*receive_token_.Packet.RxData);
  }
}

}  // namespace vorq::net
