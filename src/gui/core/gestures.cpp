#include "gui/core/gestures.h"

#include <algorithm>
#include <cstdlib>

#include "gui/core/time_base.h"
#include "gui/core/toolkit.h"

namespace vorq::gui {
namespace {

constexpr double kMillisecondsPerSecond = 1000;
// A drag that ends this close to its press is no fling.
constexpr int kFlingThreshold = 10;
// The pointer travel that takes a scroll thumb through the whole content.
constexpr int kThumbTrackLength = 456;
constexpr double kDeceleration = 1400;  // Pixels per second squared.
constexpr double kShortestGlideSeconds = 0.5;

void PlaceTarget(const DragSettings& settings, gfx::Point position) {
  if (settings.target && settings.mode != DragMode::Vertical) {
    settings.target->SetX(settings.x.Clamp(position.x));
  }
  if (settings.target && settings.mode != DragMode::Horizontal) {
    settings.target->SetY(settings.y.Clamp(position.y));
  }
}

double SecondsToRest(int velocity) { return std::abs(velocity) / kDeceleration; }

int RestingPlace(int start, int velocity) {
  return static_cast<int>(start + velocity * SecondsToRest(velocity) / 2);
}

}  // namespace

int DragBounds::Clamp(int value) const {
  value = std::max(value, min.value_or(value));
  return std::min(value, max.value_or(value));
}

bool GestureTracker::IsActive() const { return GetApplication().HasPointerListener(*this); }

CView* GestureTracker::StartTracking() {
  if (!settings_.target) return nullptr;
  press_position_ = GetApplication().GetPointerPosition();
  GetApplication().AddPointerListener(*this);
  return settings_.target.Get();
}

void GestureTracker::StopTracking() { GetApplication().RemovePointerListener(*this); }

gfx::Point GestureTracker::TravelTo(gfx::Point position) const {
  return {position.x - press_position_.x, position.y - press_position_.y};
}

void CDragTracker::Begin() {
  const CView* target = StartTracking();
  if (target == nullptr) return;
  start_ = target->GetBounds().Origin();
  last_position_ = GetApplication().GetPointerPosition();
  last_sample_ms_ = GetTimeBase().NowMilliseconds();
  sample_count_ = 0;
}

void CDragTracker::OnPointerMove(gfx::Point position) {
  AddSample(position);
  const CView* target = Settings().target.Get();
  if (target == nullptr) return;
  gfx::Point travel = TravelTo(position);
  if (Settings().thumb_drag) {
    travel.y = static_cast<int>(-int64_t{target->GetHeight()} * travel.y / kThumbTrackLength);
  }
  PlaceTarget(Settings(), {target->GetX() + start_.x + travel.x - target->GetAbsoluteX(),
                           target->GetY() + start_.y + travel.y - target->GetAbsoluteY()});
}

void CDragTracker::AddSample(gfx::Point position) {
  const uint64_t now_ms = GetTimeBase().NowMilliseconds();
  const uint64_t interval_ms = std::max<uint64_t>(now_ms - last_sample_ms_, 1);
  const double per_second = kMillisecondsPerSecond / static_cast<double>(interval_ms);
  samples_[sample_count_++ % kSamples] = {(position.x - last_position_.x) * per_second,
                                          (position.y - last_position_.y) * per_second};
  last_position_ = position;
  last_sample_ms_ = now_ms;
}

void CDragTracker::End() {
  StopTracking();
  velocity_ = {};
  const gfx::Point travel = TravelTo(GetApplication().GetPointerPosition());
  const bool has_travelled = std::max(std::abs(travel.x), std::abs(travel.y)) > kFlingThreshold;
  if (std::exchange(sample_count_, 0) < kSamples || !has_travelled) return;
  for (const Velocity& sample : samples_) {
    velocity_.x += sample.x;
    velocity_.y += sample.y;
  }
  velocity_ = {velocity_.x / kSamples, velocity_.y / kSamples};
}

void CResizeTracker::Begin() {
  if (const CView* target = StartTracking())
    start_size_ = {target->GetWidth(), target->GetHeight()};
}

void CResizeTracker::OnPointerMove(gfx::Point position) {
  const DragSettings& settings = Settings();
  const gfx::Point travel = TravelTo(position);
  if (settings.target && settings.mode != DragMode::Vertical) {
    settings.target->SetWidth(settings.x.Clamp(start_size_.width + travel.x));
  }
  if (settings.target && settings.mode != DragMode::Horizontal) {
    settings.target->SetHeight(settings.y.Clamp(start_size_.height + travel.y));
  }
}

CFlickScroller::CFlickScroller(DragMode mode) : glide_(*this, 0, EaseOutQuad) {
  Settings().mode = mode;
}

void CFlickScroller::OnPress() {
  glide_.Stop();
  drag_.Begin();
}

void CFlickScroller::OnRelease() {
  drag_.End();
  const DragSettings& settings = Settings();
  // The content runs against a thumb, so a glide along with the pointer would undo the drag.
  if (!settings.target || settings.thumb_drag) return;
  const CDragTracker::Velocity velocity = drag_.GetVelocity();
  const int vx = settings.mode == DragMode::Vertical ? 0 : static_cast<int>(velocity.x);
  const int vy = settings.mode == DragMode::Horizontal ? 0 : static_cast<int>(velocity.y);
  if (vx == 0 && vy == 0) return;

  glide_start_ = {settings.target->GetX(), settings.target->GetY()};
  glide_end_ = {RestingPlace(glide_start_.x, vx), RestingPlace(glide_start_.y, vy)};
  const double seconds = std::max({SecondsToRest(vx), SecondsToRest(vy), kShortestGlideSeconds});
  glide_.SetDuration(static_cast<uint32_t>(seconds * kMillisecondsPerSecond));
  glide_.Start();
}

void CFlickScroller::AnimationStep(uint32_t /*id*/, double fraction) {
  PlaceTarget(Settings(), {Interpolate(glide_start_.x, glide_end_.x, fraction),
                           Interpolate(glide_start_.y, glide_end_.y, fraction)});
}

}  // namespace vorq::gui
