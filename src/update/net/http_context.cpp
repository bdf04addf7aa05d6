#include "update/net/http_context.h"

#include "contracts/network_update.h"
#include "update/net/usb_copy.h"
#include "update/net/zip.h"

namespace vorq::net {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr size_t kLargestIndex = 1 * kMiB;
constexpr size_t kLargestDownload = 256 * kMiB;

}  // namespace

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
  const EFI_STATUS requested = Get(host, path);
  NetDebugPrint("GET_Idx Status = %r\n", requested);
  TRY(Traced(requested, "HTTP_GET cmd fail\n"));
  const Buffer index =
      TRY(Traced(ReceiveFile(kLargestIndex, {}), "HTTP_RecieveFile end, Status = %r\n"));
  NetDebugPrint("contentBufferSize = %d\n", index.size());
  const std::vector<IdxRecord> records = AnalyzeIdx(AsciiFromBytes(index));
  if (records.empty()) return EFI_NOT_FOUND;
  return records.front();
}

Result<ByteView> HttpContext::DownloadFile(std::string_view host, std::string_view path,
                                           const DownloadOptions& options,
                                           BackupFileName& backup_name) {
  NetDebugPrint("Download_File\n");
  file_ = {};
  TRY(Traced(Get(host, path), "HTTP_GET File cmd Fail\n"));
  Buffer file =
      TRY(Traced(ReceiveFile(kLargestDownload, options.on_progress), "HTTP_RecieveFile Fail\n"));
  NetDebugPrint("HTTPptr->zipRomSize = %d\n", file.size());
  if (options.unzip) {
    ZipEntry entry = TRY(Traced(UnzipRom(file), "File Unzip fail, Status = %r\n"));
    CopyToField(backup_name, BackupNameOf(entry.name, backup_name.size() - 1));
    file = std::move(entry.content);
  }
  file_ = std::move(file);
  if (options.copy_to_usb) CopyFileToUSB(FieldText(backup_name), file_);
  return ByteView(file_);
}

EFI_STATUS HttpContext::Get(std::string_view host, std::string_view path) {
  Result<std::string> request = BuildGetRequest(host, path);
  if (request && Succeeded(connection_.Transmit(MutableElementBytes(*request)))) return EFI_SUCCESS;
  return Traced(kHttpFailure, "GET Fail\n");
}

Result<Buffer> HttpContext::ReceiveFile(size_t largest, const std::function<void()>& on_progress) {
  HttpResponseReader response(largest);
  EFI_STATUS status = EFI_SUCCESS;
  while (Succeeded(status) && !response.IsComplete()) {
    const Result<size_t> count =
        Traced(connection_.Receive(response.Space()), "HTTP Receive Fail: %r\n");
    status = count ? response.Commit(*count) : count.Status();
    progress_ = {response.BodySize(), response.BodyReceived()};
    if (on_progress) on_progress();
  }
  progress_ = {};
  NetDebugPrint("ReceiveFile fin, Status = %r\n", status);
  if (Failed(status)) return status == EFI_CONNECTION_FIN ? status : kHttpFailure;
  return std::move(response).TakeBody();
}

}  // namespace vorq::net
