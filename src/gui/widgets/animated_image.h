#pragma once

#include <functional>

#include "gui/widgets/widget.h"

namespace vorq::gui {

// A picture that moves on with every tick. It shows the fixed picture, turning; without one the
// still picture; and without that the frames of a fan.
class CAnimatedImage final : public CWidget {
 public:
  enum class Mode : uint8_t {
    SmallFan = 0,  // These four tick every 33 ms; the first two also choose the frames.
    LargeFan = 1,
    Fast = 2,
    FastAlternate = 3,
    Slow = 4,    // 500 ms
    Medium = 5,  // 62 ms
  };
  using TickCallback = std::function<void(uint64_t ticks_since_start)>;

  explicit CAnimatedImage(CView& parent);

  void SetAnimationMode(Mode mode);
  // A picture that is stopped stands upright.
  void SetRunning(bool running);
  bool IsRunning() const { return ticker_.IsRunning(); }
  // 0 is none.
  void SetFixedImageId(uint16_t id);
  void SetStillImageId(uint16_t id);
  void SetRotate(bool rotate);
  void SetTickCallback(TickCallback callback) { tick_callback_ = std::move(callback); }
  uint16_t GetImageId() const;

  CView* GetContent() override { return &GetView(); }
  void Paint(CLayer& layer) override;
  void AnimationEnded(uint32_t id) override;

 private:
  CAnimation ticker_;
  TickCallback tick_callback_;
  uint64_t tick_count_ = 0;
  int angle_ = 0;
  int frame_index_ = 0;
  uint16_t fixed_image_id_ = 0;
  uint16_t still_image_id_ = 0;
  bool large_frame_set_ = false;
  bool rotate_ = true;
};

}  // namespace vorq::gui
