#include "update/net/http_context.h"

#include "contracts/network_update.h"
#include "update/net/transfer_pace.h"
#include "update/net/usb_copy.h"
#include "update/net/zip.h"

namespace vorq::net {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr size_t kLargestIndex = 1 * kMiB;
constexpr size_t kLargestDownload = 256 * kMiB;
constexpr int kMostResends = 1;

// A silent peer is not asked again: it would only double the wait.
bool MeansClosed(EFI_STATUS status) { return Failed(status) && status != EFI_TIMEOUT; }

}  // namespace

// Each may hold a %r. `sent` is traced whatever the outcome, the others on a failure.
struct HttpContext::FetchTraces {
  std::string_view sent;
  std::string_view not_sent;
  std::string_view not_received;
};

Result<std::vector<EFI_HANDLE>> HttpContext::LocateDevices() {
  return LocateCards(EFI_TCP4_PROTOCOL::kBindingGuid, "Locate Handle Buffer = %r\n");
}

HttpContext::HttpContext(const Ipv4Address& local_address, const Ipv4Address& subnet_mask)
    : local_{local_address, subnet_mask} {
  NetDebugPrint("HTTP Init Start\n");
}

EFI_STATUS HttpContext::Connect(EFI_HANDLE card, const Routes& routes, const Ipv4Address& server) {
  if (card == nullptr) return EFI_ABORTED;
  local_.routes = routes;
  TRY(connection_.Connect(card, local_, server, kHttpPort));
  NetDebugPrint("HTTP Start\n");
  return EFI_SUCCESS;
}

EFI_STATUS HttpContext::Disconnect() {
  return Traced(connection_.Disconnect(), "HTTP Disconnect Fail: %r\n");
}

Result<IdxRecord> HttpContext::GetIdx(std::string_view host, std::string_view path) {
  static constexpr FetchTraces kTraces = {"GET_Idx Status = %r\n", "HTTP_GET cmd fail\n",
                                          "HTTP_RecieveFile end, Status = %r\n"};
  const Buffer index = TRY(Fetch(host, path, kLargestIndex, {}, kTraces));
  NetDebugPrint("contentBufferSize = %d\n", index.size());
  const std::vector<IdxRecord> records = AnalyzeIdx(AsciiFromBytes(index));
  if (records.empty()) return EFI_NOT_FOUND;
  return records.front();
}

Result<ByteView> HttpContext::DownloadFile(std::string_view host, std::string_view path,
                                           const DownloadOptions& options,
                                           BackupFileName& backup_name) {
  static constexpr FetchTraces kTraces = {"", "HTTP_GET File cmd Fail\n",
                                          "HTTP_RecieveFile Fail\n"};
  NetDebugPrint("Download_File\n");
  file_ = {};
  Buffer file = TRY(Fetch(host, path, kLargestDownload, options.on_progress, kTraces));
  NetDebugPrint("HTTPptr->zipRomSize = %d\n", file.size());
  if (options.unzip) {
    ZipEntry entry = TRY(Traced(UnzipRom(file), "File Unzip fail, Status = %r\n"));
    CopyToField(backup_name, BackupNameOf(entry.name, backup_name.size() - 1));
    file = std::move(entry.content);
  }
  file_ = std::move(file);
  if (options.copy_to_usb) CopyFileToUSB(FieldText(backup_name), file_, ExistingFile::Kept);
  return ByteView(file_);
}

// A server closes a connection that has been idle for a while, or after each answer.
Result<Buffer> HttpContext::Fetch(std::string_view host, std::string_view path, size_t largest,
                                  const std::function<void()>& on_progress,
                                  const FetchTraces& traces) {
  const Result<std::string> request = BuildGetRequest(host, path);
  for (int resends = 0;; ++resends) {
    bool closed = false;
    Result<Buffer> body = Exchange(request, largest, on_progress, traces, closed);
    if (!closed || resends == kMostResends) return body;
    NetDebugPrint("HTTP connection closed, connecting again\n");
    TRY(Traced(connection_.Reconnect(), "HTTP Reconnect Fail: %r\n"));
  }
}

Result<Buffer> HttpContext::Exchange(const Result<std::string>& request, size_t largest,
                                     const std::function<void()>& on_progress,
                                     const FetchTraces& traces, bool& closed) {
  EFI_STATUS sent = request.Status();
  if (request) {
    std::string bytes = *request;
    sent = connection_.Transmit(MutableElementBytes(bytes));
    closed = MeansClosed(sent);
  }
  if (Failed(sent)) sent = Traced(kHttpFailure, "GET Fail\n");
  NetDebugPrint(traces.sent, sent);
  TRY(Traced(sent, traces.not_sent));
  return Traced(ReceiveFile(largest, on_progress, closed), traces.not_received);
}

Result<Buffer> HttpContext::ReceiveFile(size_t largest, const std::function<void()>& on_progress,
                                        bool& closed) {
  HttpResponseReader response(largest);
  TransferPace pace;
  TRY(pace.Start());
  EFI_STATUS status = EFI_SUCCESS;
  while (Succeeded(status) && !response.IsComplete()) {
    const Result<size_t> count =
        Traced(connection_.Receive(response.Space(), [&pace] { return pace.IsTooSlow(); }),
               "HTTP Receive Fail: %r\n");
    if (count) pace.Count(*count);
    status = count ? response.Commit(*count) : count.Status();
    progress_ = {response.BodySize(), response.BodyReceived()};
    if (on_progress) on_progress();
  }
  closed = !response.HasStarted() && MeansClosed(status);
  progress_ = {};
  NetDebugPrint("ReceiveFile fin, Status = %r\n", status);
  if (Failed(status)) return status == EFI_CONNECTION_FIN ? status : kHttpFailure;
  return std::move(response).TakeBody();
}

}  // namespace vorq::net
