// Dragging, resizing and flinging a view with the pointer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/weak_ptr.h"
#include "gfx/geometry.h"
#include "gui/core/animation.h"
#include "gui/core/application.h"
#include "gui/core/view.h"

namespace vorq::gui {

enum class DragMode : uint8_t { Horizontal = 0, Vertical = 1, Both = 2 };

// Limits along one axis. Where they cross, the maximum wins.
struct DragBounds {
  std::optional<int> min{};
  std::optional<int> max{};

  int Clamp(int value) const;
};

// What a gesture works on. The bounds are for the position in the parent, or for the size.
struct DragSettings {
  WeakPtr<CView> target{};
  DragMode mode = DragMode::Both;
  DragBounds x{};
  DragBounds y{};
  // The pointer holds a scroll thumb, so the target runs faster and the opposite way.
  bool thumb_drag = false;
};

// Follows the pointer from Begin to End, or until the application cancels the capture.
class GestureTracker : public CPointerListener {
 public:
  DragSettings& Settings() { return settings_; }
  const DragSettings& Settings() const { return settings_; }
  bool IsActive() const;

 protected:
  ~GestureTracker() = default;

  // Answers the target, or null when there is none to follow the pointer.
  CView* StartTracking();
  void StopTracking();
  // From the press to `position`.
  gfx::Point TravelTo(gfx::Point position) const;

 private:
  DragSettings settings_;
  gfx::Point press_position_;
};

class CDragTracker final : public GestureTracker {
 public:
  // In pixels per second.
  using Velocity = gfx::BasicPoint<double>;

  void Begin();
  void End();
  void OnPointerMove(gfx::Point position) override;
  // How fast the pointer went at End; zero after a drag that was too short to tell.
  Velocity GetVelocity() const { return velocity_; }

 private:
  static constexpr size_t kSamples = 5;

  void AddSample(gfx::Point position);

  gfx::Point start_;  // The target's place on the screen at the press.
  gfx::Point last_position_;
  uint64_t last_sample_ms_ = 0;
  std::array<Velocity, kSamples> samples_{};
  size_t sample_count_ = 0;
  Velocity velocity_;
};

class CResizeTracker final : public GestureTracker {
 public:
  void Begin();
  void End() { StopTracking(); }
  void OnPointerMove(gfx::Point position) override;

 private:
  gfx::Size start_size_;
};

// A drag that glides on after the release, slowing down. Both keep to the same bounds.
class CFlickScroller final : private CAnimationTarget {
 public:
  explicit CFlickScroller(DragMode mode);

  DragSettings& Settings() { return drag_.Settings(); }
  void OnPress();
  void OnRelease();
  void StopGlide() { glide_.Stop(); }

 private:
  void AnimationStep(uint32_t id, double fraction) override;

  CDragTracker drag_;
  CAnimation glide_;
  gfx::Point glide_start_;
  gfx::Point glide_end_;
};

}  // namespace vorq::gui
