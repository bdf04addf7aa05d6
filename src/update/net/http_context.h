// One connection to the update server, and what has been fetched over it.
#pragma once

#include "update/net/http_message.h"
#include "update/net/tcp_connection.h"
#include "update/net/update_index.h"

namespace vorq::net {

struct DownloadProgress {
  uint64_t total = 0;
  uint64_t received = 0;
};

struct DownloadOptions {
  bool unzip = false;
  // Nothing has checked the file, so a drive keeps its own file of the name.
  bool copy_to_usb = false;
  // Called at the caller's priority after each piece of the response.
  std::function<void()> on_progress;
};

// What the copies on USB drives are called, with a NUL.
using BackupFileName = std::array<char16_t, 128>;

class HttpContext : Pinned {
 public:
  static Result<std::vector<EFI_HANDLE>> LocateDevices();

  HttpContext(const Ipv4Address& local_address, const Ipv4Address& subnet_mask);

  EFI_STATUS Connect(EFI_HANDLE card, const Routes& routes, const Ipv4Address& server);
  EFI_STATUS Disconnect();

  // Each request that finds the connection closed by the server is sent once more, over a new one.

  // The record of the newest image. EFI_NOT_FOUND for an index without a complete record.
  Result<IdxRecord> GetIdx(std::string_view host, std::string_view path);

  // The file, or its image entry when it is unzipped; valid until the next download. Unzipping
  // replaces `backup_name` with the entry's, and an archive that cannot be unzipped gives
  // EFI_CRC_ERROR. A copy that cannot be written is no failure.
  Result<ByteView> DownloadFile(std::string_view host, std::string_view path,
                                const DownloadOptions& options, BackupFileName& backup_name);

  // Zeros unless a body is being received.
  DownloadProgress GetProgress() const { return progress_; }

 private:
  struct FetchTraces;

  Result<Buffer> Fetch(std::string_view host, std::string_view path, size_t largest,
                       const std::function<void()>& on_progress, const FetchTraces& traces);
  // `closed` says whether the request went unanswered because the connection had been closed.
  Result<Buffer> Exchange(const Result<std::string>& request, size_t largest,
                          const std::function<void()>& on_progress, const FetchTraces& traces,
                          bool& closed);
  Result<Buffer> ReceiveFile(size_t largest, const std::function<void()>& on_progress,
                             bool& closed);

  IpConfig local_;
  TcpConnection connection_;
  DownloadProgress progress_;
  Buffer file_;
};

}  // namespace vorq::net
