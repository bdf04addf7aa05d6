#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/weak_ptr.h"

namespace vorq::gui {

class CView;

// Maps linear progress, 0 to 1, to the fraction of the way that has been covered.
using Easing = double (*)(double progress);
constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseOutQuad(double progress) { return -progress * (progress - 2); }
constexpr double EaseInCubic(double progress) { return progress * progress * progress; }

// The position at `fraction` of the way, truncated.
constexpr int Interpolate(int start, int end, double fraction) {
  return static_cast<int>(start + (end - start) * fraction);
}

// `id` tells a target's animations apart. Any of these may restart or destroy the animation.
class CAnimationTarget {
 public:
  virtual void AnimationStarted(uint32_t /*id*/) {}
  virtual void AnimationStep(uint32_t id, double fraction) = 0;
  virtual void AnimationCue(uint32_t /*id*/, uint32_t /*time_ms*/) {}
  virtual void AnimationEnded(uint32_t /*id*/) {}

 protected:
  ~CAnimationTarget() = default;
};

// A tween from 0 to 1, stepped once in every turn of the loop. It is a member of its target, and
// stops when it is destroyed.
class CAnimation : public WeakTarget, Pinned {
 public:
  CAnimation(CAnimationTarget& target, uint32_t duration_ms, Easing easing, uint32_t id = 0)
      : target_(target), id_(id), duration_ms_(duration_ms), easing_(easing) {}

  void SetDuration(uint32_t duration_ms) { duration_ms_ = duration_ms; }
  void SetEasing(Easing easing) { easing_ = easing; }
  // The wait before each run.
  void SetDelay(uint32_t delay_ms) { delay_ms_ = delay_ms; }
  void SetRepeat(bool repeat) { repeat_ = repeat; }
  // Runs back and forth until it is stopped.
  void SetAutoReverse(bool auto_reverse) { auto_reverse_ = auto_reverse; }
  void SetReverse(bool reverse) { reverse_ = reverse; }
  // Reported once, at the first step that is at least this far into a run.
  void AddCue(uint32_t time_ms) { cues_.push_back(time_ms); }
  // For a transition that brings a view onto the screen or takes it away: while it runs, nothing
  // inside the view takes input (CAnimationManager::IsMoving).
  void SetMovedView(CView& view) { moved_view_ = &view; }

  void Start();
  // At once, without a last step and without AnimationEnded.
  void Stop();
  // Resume goes on where Pause left off.
  void Pause();
  void Resume();

  bool IsRunning() const { return state_ == State::Running; }
  double GetProgress() const { return progress_; }

 private:
  friend class CAnimationManager;

  enum class State : uint8_t { Idle, Running, Paused };

  void Run(uint64_t start_ms);
  void Tick(uint64_t now_ms);
  std::optional<uint32_t> TakeDueCue(uint64_t elapsed_ms);
  void BeginNextRun(uint64_t now_ms);

  CAnimationTarget& target_;
  uint32_t id_;
  uint32_t duration_ms_;
  Easing easing_;
  uint32_t delay_ms_ = 0;
  std::vector<uint32_t> cues_;
  bool repeat_ = false;
  bool auto_reverse_ = false;
  bool reverse_ = false;
  WeakPtr<CView> moved_view_;

  State state_ = State::Idle;
  bool registered_ = false;
  uint32_t starts_ = 0;  // Shows that a callback has restarted the animation.
  uint64_t start_ms_ = 0;
  uint64_t pause_ms_ = 0;
  double progress_ = 0;
};

class CAnimationManager {
 public:
  // Steps every running animation.
  void Tick();
  bool IsRunning() const;
  // Whether a running animation moves the view or one of its ancestors: the screen does not show
  // it where it will be, or shows it where it no longer is.
  bool IsMoving(const CView& view) const;

 private:
  friend class CAnimation;

  std::vector<WeakPtr<CAnimation>> animations_;
};

}  // namespace vorq::gui
