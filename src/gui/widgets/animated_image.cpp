#include "gui/widgets/animated_image.h"

#include "gui/core/layer.h"
#include "gui/resources/image_cache.h"
#include "pictures/ids.h"

namespace vorq::gui {
namespace {

constexpr uint32_t kTickerId = 1;
constexpr uint32_t kDefaultMilliseconds = 50;
constexpr uint32_t kFastMilliseconds = 33;
constexpr uint32_t kMediumMilliseconds = 62;
constexpr uint32_t kSlowMilliseconds = 500;

constexpr int kDegreesPerTick = 24;
constexpr int kFullTurn = 360;

// The frames are shown from the last id down.
struct FrameSet {
  uint16_t first_id;
  int count;
};
constexpr FrameSet kSmallFan{pictures::kSmallFan, 6};
constexpr FrameSet kLargeFan{pictures::kLargeFan, 10};

}  // namespace

CAnimatedImage::CAnimatedImage(CView& parent)
    : CWidget(parent), ticker_(*this, kDefaultMilliseconds, EaseLinear, kTickerId) {
  ticker_.SetRepeat(true);
}

void CAnimatedImage::SetAnimationMode(Mode mode) {
  if (mode == Mode::SmallFan || mode == Mode::LargeFan) large_frame_set_ = mode == Mode::LargeFan;
  if (mode <= Mode::FastAlternate) ticker_.SetDuration(kFastMilliseconds);
  if (mode == Mode::Medium) ticker_.SetDuration(kMediumMilliseconds);
  if (mode == Mode::Slow) ticker_.SetDuration(kSlowMilliseconds);
}

void CAnimatedImage::SetRunning(bool running) {
  tick_count_ = 0;
  if (running) {
    ticker_.Start();
  } else {
    ticker_.Stop();
    angle_ = 0;
  }
  GetView().Invalidate();
}

void CAnimatedImage::SetFixedImageId(uint16_t id) {
  fixed_image_id_ = id;
  GetView().Invalidate();
}

void CAnimatedImage::SetStillImageId(uint16_t id) {
  still_image_id_ = id;
  GetView().Invalidate();
}

void CAnimatedImage::SetRotate(bool rotate) {
  rotate_ = rotate;
  GetView().Invalidate();
}

uint16_t CAnimatedImage::GetImageId() const {
  if (fixed_image_id_ != 0) return fixed_image_id_;
  if (still_image_id_ != 0) return still_image_id_;
  const FrameSet& frames = large_frame_set_ ? kLargeFan : kSmallFan;
  return static_cast<uint16_t>(frames.first_id + frames.count - 1 - frame_index_ % frames.count);
}

void CAnimatedImage::AnimationEnded(uint32_t id) {
  if (id != kTickerId) return;
  ++tick_count_;
  angle_ = (angle_ + kDegreesPerTick) % kFullTurn;
  frame_index_ = (frame_index_ + 1) % (large_frame_set_ ? kLargeFan : kSmallFan).count;
  GetView().Invalidate();
  // A copy, and last: the callback may replace itself or remove this widget.
  if (const TickCallback callback = tick_callback_) callback(tick_count_);
}

void CAnimatedImage::Paint(CLayer& layer) {
  PaintDecoration(layer);
  const gfx::Bitmap* image =
      GetImageCache().GetByRef({Looks()[Look::Normal].image.packaged.package, GetImageId()});
  if (image == nullptr) return;
  const gfx::Rect area{0, 0, GetView().GetWidth(), GetView().GetHeight()};
  gfx::Canvas& canvas = layer.GetCanvas();
  canvas.Save();
  if (fixed_image_id_ != 0 && rotate_) {
    canvas.Rotate(static_cast<float>(angle_), gfx::ToPointF(area.right / 2, area.bottom / 2));
  }
  canvas.DrawBitmapRect(*image, area);
  canvas.Restore();
}

}  // namespace vorq::gui
