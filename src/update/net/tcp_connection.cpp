#include "update/net/tcp_connection.h"

namespace vorq::net {
namespace {

constexpr uint64_t kSilenceLimit = uefi::Seconds(30);
constexpr uint8_t kTimeToLive = 128;
// What one receive asks for, and the buffers of a driver that takes no more.
constexpr uint32_t kPlainBuffer = 0xFFFF;
// 50 Mbit/s over a round trip of 400 ms keeps 2.5 MB in flight; a window of a power of two above
// it needs a scale of 6. The driver holds only what has come and is not yet taken, which a
// download takes at once.
constexpr uint32_t kLongLinkBuffer = 4 * kMiB;

// The times are in seconds.
constexpr EFI_TCP4_OPTION kPlainOptions = {
    .ReceiveBufferSize = kPlainBuffer,
    .SendBufferSize = kPlainBuffer,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

constexpr EFI_TCP4_OPTION LongLinkOptions() {
  EFI_TCP4_OPTION options = kPlainOptions;
  options.ReceiveBufferSize = kLongLinkBuffer;
  options.EnableWindowScaling = true;
  return options;
}

constexpr ChildTraces kChildTraces = {
    .locate = {.failure = "Locate Tcp4 Binding Protocol Fail\n"},
    .create = {.failure = "Create Tcp Instance Fail\n"},
    .open = {.failure = "Open Tcp Protocol Fail\n"},
    .close = {.failure = "gBS->CloseProtocol(Tcp4) = %r\n"},
    .destroy = {.failure = "TcpSb->DestroyChild() = %r\n"},
};

EFI_STATUS TracedUnlessClosed(EFI_STATUS status, std::string_view format) {
  return status == EFI_CONNECTION_FIN ? status : Traced(status, format);
}

}  // namespace

EFI_STATUS TcpConnection::Connect(EFI_HANDLE card, const IpConfig& local, const Ipv4Address& remote,
                                  uint16_t port) {
  peer_ = Peer{card, local, remote, port};
  TRY(Traced(tcp_.Open(card, kChildTraces), "Open Tcp4 Protocol Fail\n"));
  ScopeExit abandon([this] { tcp_.Close(); });
  TRY(Traced(completion_.Create(), "InitializeInstanceData() error, close events\n"));
  TRY(Traced(Configure(local, remote, port), "TCP Configure Fail\n"));
  TRY(Traced(tcp_.AddRoutes(local.routes), "TCP Add Route Fail, Status = %r\n",
             "HTTP add route table fail\n"));
  EFI_TCP4_CONNECTION_TOKEN token = {{completion_.Arm(), EFI_NOT_READY}};
  TRY(Traced(tcp_->Connect(tcp_.Get(), &token), "Connect to Server Fail\n"));
  TRY(Traced(Finish(token.CompletionToken), "Connect to Flag Fail=%r\n"));
  abandon.Dismiss();
  return EFI_SUCCESS;
}

EFI_STATUS TcpConnection::Reconnect() {
  if (!peer_) return EFI_NOT_STARTED;
  Drop();
  const Peer peer = *peer_;
  return Connect(peer.card, peer.local, peer.remote, peer.port);
}

EFI_STATUS TcpConnection::Configure(const IpConfig& local, const Ipv4Address& remote,
                                    uint16_t port) {
  NetDebugPrint("RemoteAddr = %a \n", AddressText(remote));
  NetDebugPrint("RemotePort = %d\n", port);
  EFI_TCP4_OPTION options = LongLinkOptions();
  EFI_TCP4_CONFIG_DATA config = {.TimeToLive = kTimeToLive,
                                 .AccessPoint = {.StationAddress = local.address,
                                                 .SubnetMask = local.subnet_mask,
                                                 .RemoteAddress = remote,
                                                 .RemotePort = port,
                                                 .ActiveFlag = true},
                                 .ControlOption = &options};
  const EFI_STATUS status = tcp_->Configure(tcp_.Get(), &config);
  if (Succeeded(status)) return status;
  // A driver that cannot scale its window, or hold that much, may refuse the options whole.
  NetDebugPrint("TCP window scaling refused = %r\n", status);
  options = kPlainOptions;
  return tcp_->Configure(tcp_.Get(), &config);
}

EFI_STATUS TcpConnection::Transmit(MutableByteView bytes) {
  if (!tcp_) return EFI_NOT_STARTED;
  const auto size = static_cast<uint32_t>(bytes.size());
  EFI_TCP4_TRANSMIT_DATA data = {.Push = true,
                                 .DataLength = size,
                                 .FragmentCount = 1,
                                 .FragmentTable = {{size, bytes.data()}}};
  EFI_TCP4_IO_TOKEN token = {{completion_.Arm(), EFI_NOT_READY}, {.TxData = &data}};
  TRY(tcp_->Transmit(tcp_.Get(), &token));
  return Finish(token.CompletionToken);
}

Result<size_t> TcpConnection::Receive(MutableByteView into, const std::function<bool()>& stop) {
  if (!tcp_) return EFI_NOT_STARTED;
  const auto size = static_cast<uint32_t>(std::min<size_t>(into.size(), kPlainBuffer));
  EFI_TCP4_RECEIVE_DATA data = {
      .DataLength = size, .FragmentCount = 1, .FragmentTable = {{size, into.data()}}};
  EFI_TCP4_IO_TOKEN token = {{completion_.Arm(), EFI_NOT_READY}, {.RxData = &data}};
  TRY(TracedUnlessClosed(tcp_->Receive(tcp_.Get(), &token), "Fail1\n"));
  TRY(TracedUnlessClosed(Finish(token.CompletionToken, stop), "Fail6\n"));
  if (data.DataLength == 0) return EFI_CONNECTION_FIN;
  return data.DataLength;
}

EFI_STATUS TcpConnection::Disconnect() {
  if (!tcp_) return EFI_NOT_STARTED;
  ScopeExit release([this] { tcp_.Close(); });
  EFI_TCP4_CLOSE_TOKEN token = {{completion_.Arm(), EFI_NOT_READY}, /*AbortOnClose=*/false};
  TRY(tcp_->Close(tcp_.Get(), &token));
  return Finish(token.CompletionToken);
}

// Afterwards the driver no longer holds the token, whatever the outcome. Not every TCP driver can
// cancel a request, but each gives its requests up when it is reset.
EFI_STATUS TcpConnection::Finish(const EFI_TCP4_COMPLETION_TOKEN& token,
                                 const std::function<bool()>& stop) {
  const EFI_STATUS waited = completion_.Await(*tcp_, kSilenceLimit, stop);
  if (Succeeded(waited)) return token.Status;
  Drop();
  return waited;
}

void TcpConnection::Drop() {
  if (!tcp_) return;
  tcp_->Configure(tcp_.Get(), nullptr);
  tcp_.Close();
}

}  // namespace vorq::net
