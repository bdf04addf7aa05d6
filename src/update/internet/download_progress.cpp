#include "update/internet/download_progress.h"

#include <algorithm>

#include "base/build_settings.h"
#include "engine/hii_strings.h"
#include "strings/net.h"
#include "uefi/protocol.h"

namespace vorq::update {
namespace {

constexpr uint64_t kDrawPeriod = uefi::Milliseconds(100);
constexpr uint64_t kWholePercent = 100;
constexpr uint64_t kMostUnmeasuredPercent = 99;

}  // namespace

uint64_t DownloadPercent(uint64_t received, uint64_t total) {
  if (total != 0) return received * kWholePercent / total;
  return std::min(received * kWholePercent / settings::kLargestFirmwareImage,
                  kMostUnmeasuredPercent);
}

DownloadProgressBox::DownloadProgressBox()
    : manager_(uefi::FindProtocol<PostManagerProtocol>()),
      title_(engine::GetOwnString(strings::kDownloadProgressTitle)),
      message_(engine::GetOwnString(strings::kDownloadProgress)),
      timer_(uefi::CreateTimerEvent(TimerRelative, kDrawPeriod).ValueOr({})) {
  Request(PostProgressRequest::Create);
}

DownloadProgressBox::~DownloadProgressBox() { Request(PostProgressRequest::Close); }

void DownloadProgressBox::Update(uint64_t received, uint64_t total) {
  if (!timer_ || !timer_.Check()) return;
  percent_ = DownloadPercent(received, total);
  Request(PostProgressRequest::Update);
  // Counted from now, so that a slow screen cannot take all the time from the download.
  timer_.SetTimer(TimerRelative, kDrawPeriod);
}

void DownloadProgressBox::Request(PostProgressRequest request) {
  if (manager_ == nullptr) return;
  PostKeyResult key = {};
  manager_->ShowPostProgressBox(request, title_.c_str(), message_.c_str(), nullptr, percent_, &box_,
                                &key);
}

}  // namespace vorq::update
