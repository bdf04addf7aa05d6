// The box that shows how far a download has come.
#pragma once

#include "base/text.h"
#include "contracts/post_manager.h"
#include "uefi/event.h"

namespace vorq::update {

// How much of a download has come. Without a total it is measured against the largest image that
// the board takes, so that the bar moves; it stays short of the end until the download has ended.
uint64_t DownloadPercent(uint64_t received, uint64_t total);

// It is the POST manager's progress box, open for as long as this lives.
class DownloadProgressBox : Pinned {
 public:
  DownloadProgressBox();
  ~DownloadProgressBox();

  // May be called as often as data comes; it draws ten times a second at most.
  void Update(uint64_t received, uint64_t total);

 private:
  void Request(PostProgressRequest request);

  PostManagerProtocol* manager_;
  String title_;
  String message_;
  uint64_t percent_ = 0;
  void* box_ = nullptr;
  uefi::Event timer_;
};

}  // namespace vorq::update
