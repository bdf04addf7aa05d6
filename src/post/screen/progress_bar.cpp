#include "post/screen/progress_bar.h"

#include "post/screen/post_display.h"

namespace vorq::post {
namespace {

constexpr gfx::Pixel kBarColour = 0xFFC0C0C0;
constexpr int kFrameThickness = 2;

}  // namespace

void PostProgressBar::Start(const gfx::Rect& area, uint64_t step_count) {
  step_ = area.IsEmpty() ? 0 : static_cast<int>(static_cast<uint64_t>(area.Width()) / step_count);
  area_ =
      gfx::Rect::FromSize(area.left, area.top, static_cast<int>(step_ * step_count), area.Height());
  progress_ = 0;
}

void PostProgressBar::DrawPostProgressBar(PostDisplay& display) {
  if (progress_ + step_ > area_->Width()) return;
  progress_ += step_;
  if (!drawable_) return;

  // Frame and fill have one colour, so the bar is that colour around what is still empty.
  gfx::Rect empty = area_->Inflated(-kFrameThickness);
  empty.left = std::max(empty.left, area_->left + progress_);
  display.FillGraphicsRectangle(*area_, kBarColour);
  display.FillGraphicsRectangle(empty, gfx::kBlack);
}

}  // namespace vorq::post
