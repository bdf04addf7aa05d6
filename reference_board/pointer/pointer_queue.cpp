#include "reference_board/pointer/pointer_queue.h"

#include <cstdlib>

namespace vorq::board {
namespace {

constexpr int32_t kTremorPixels = 4;
constexpr size_t kLongestQueue = 64;

}  // namespace

void PointerQueue::Add(PointerSample report, int wheel) {
  const bool is_tremor = steadying_ && std::abs(report.x - latest_.x) <= kTremorPixels &&
                         std::abs(report.y - latest_.y) <= kTremorPixels;
  if (!is_tremor) MoveTo(report.x, report.y);
  ChangeCode(report.code);
  // Nobody means to scroll in the middle of a click or a drag.
  for (int notch = 0; report.code == PointerButtonCode::None && notch < std::abs(wheel); ++notch) {
    ChangeCode(wheel > 0 ? PointerButtonCode::WheelUp : PointerButtonCode::WheelDown);
    ChangeCode(PointerButtonCode::None);
  }
  if (waiting_.size() > kLongestQueue) {
    waiting_.erase(waiting_.begin(), waiting_.end() - kLongestQueue);
  }
}

std::optional<PointerSample> PointerQueue::Take() {
  if (waiting_.empty()) return std::nullopt;
  const PointerSample first = waiting_.front();
  waiting_.erase(waiting_.begin());
  return first;
}

void PointerQueue::Restart(int32_t x, int32_t y) {
  *this = {};
  latest_ = {x, y};
}

void PointerQueue::MoveTo(int32_t x, int32_t y) {
  if (x == latest_.x && y == latest_.y) return;
  if (latest_is_move_ && !waiting_.empty()) waiting_.pop_back();
  latest_ = waiting_.emplace_back(PointerSample{x, y, latest_.code});
  latest_is_move_ = true;
  steadying_ = false;
}

void PointerQueue::ChangeCode(PointerButtonCode code) {
  if (code == latest_.code) return;
  latest_.code = code;
  waiting_.push_back(latest_);
  latest_is_move_ = false;
  steadying_ = code != PointerButtonCode::None;
}

}  // namespace vorq::board
