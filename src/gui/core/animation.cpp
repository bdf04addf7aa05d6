/*
 * Steps time-based animations and reports their progress to their targets. Starting or resuming
 * enters an animation in the manager's list, and the manager's Tick drops those that no longer run
 * and steps the rest with one common time. Callbacks may restart, stop or destroy animations, so
 * the code checks after them before it touches an animation again.
 */
#include "gui/core/animation.h"

#include <algorithm>

#include "gui/core/time_base.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"

namespace vorq::gui {

void CAnimation::Start() {
  Run(GetTimeBase().NowMilliseconds());
  target_.AnimationStarted(id_);
}

void CAnimation::Stop() { state_ = State::Idle; }

void CAnimation::Pause() {
  if (!IsRunning()) return;
  state_ = State::Paused;
  pause_ms_ = GetTimeBase().NowMilliseconds();
}

void CAnimation::Resume() {
  // Moves the start by the length of the pause: started at 100, paused at 300 and resumed at 1000,
  // it counts from 800, again 200 in.
  if (state_ == State::Paused) Run(start_ms_ + GetTimeBase().NowMilliseconds() - pause_ms_);
}

void CAnimation::Run(uint64_t start_ms) {
  start_ms_ = start_ms;
  state_ = State::Running;
  ++starts_;
  // A stopped animation stays listed until the next manager Tick, so the flag keeps a quick
  // restart from entering it twice.
  if (!std::exchange(registered_, true)) GetAnimationManager().animations_.emplace_back(this);
}

void CAnimation::Tick(uint64_t now_ms) {
  if (now_ms < start_ms_ + delay_ms_) return;
  const uint64_t elapsed = now_ms - start_ms_ - delay_ms_;
  // A duration of 0 ends at the first step and never reaches the division.
  const bool has_ended = elapsed >= duration_ms_;
  const double forward = has_ended ? 1 : static_cast<double>(elapsed) / duration_ms_;
  progress_ = reverse_ ? 1 - forward : forward;

  // The weak pointer is tested first, since a callback may have destroyed the animation and its
  // members with it.
  const auto is_same_run = [self = WeakPtr(this), run = starts_] {
    return self && self->starts_ == run && self->IsRunning();
  };
  target_.AnimationStep(id_, easing_(progress_));
  while (is_same_run()) {
    const std::optional<uint32_t> cue = TakeDueCue(elapsed);
    if (!cue) break;
    target_.AnimationCue(id_, *cue);
  }
  if (!has_ended || !is_same_run()) return;
  // The next run is set up before the callback, so that a Start made in AnimationEnded is not
  // undone by Stop.
  BeginNextRun(now_ms);
  target_.AnimationEnded(id_);
}

std::optional<uint32_t> CAnimation::TakeDueCue(uint64_t elapsed_ms) {
  const auto earliest = std::min_element(cues_.begin(), cues_.end());
  if (earliest == cues_.end() || *earliest > elapsed_ms) return std::nullopt;
  const uint32_t cue = *earliest;
  cues_.erase(earliest);
  return cue;
}

void CAnimation::BeginNextRun(uint64_t now_ms) {
  if (auto_reverse_) reverse_ = !reverse_;
  if (auto_reverse_ || repeat_) {
    start_ms_ = now_ms;
  } else {
    Stop();
  }
}

void CAnimationManager::Tick() {
  std::erase_if(animations_, [](const WeakPtr<CAnimation>& animation) {
    // Clearing the flag along with the entry lets a later Start register again.
    if (animation) animation->registered_ = animation->IsRunning();
    return !animation || !animation->registered_;
  });
  if (animations_.empty()) return;
  const uint64_t now_ms = GetTimeBase().NowMilliseconds();
  // Callbacks may add to animations_ and invalidate its iterators, so the loop walks a copy;
  // animations added meanwhile wait for the next turn.
  const std::vector<WeakPtr<CAnimation>> animations = animations_;
  for (const WeakPtr<CAnimation>& animation : animations) {
    if (animation && animation->IsRunning()) animation->Tick(now_ms);
  }
}

bool CAnimationManager::IsRunning() const {
  return std::any_of(animations_.begin(), animations_.end(),
                     [](const auto& animation) { return animation && animation->IsRunning(); });
}

bool CAnimationManager::IsMoving(const CView& view) const {
  return std::any_of(animations_.begin(), animations_.end(), [&view](const auto& animation) {
    const CView* moved = animation ? animation->moved_view_.Get() : nullptr;
    return moved != nullptr && animation->IsRunning() &&
           (moved == &view || moved->IsAncestorOf(view));
  });
}

}  // namespace vorq::gui
