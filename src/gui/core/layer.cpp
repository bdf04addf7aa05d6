#include "gui/core/layer.h"

#include "base/fatal.h"

namespace vorq::gui {
namespace {

constexpr gfx::Rect kOnePixel{0, 0, 1, 1};

}  // namespace

CLayer::CLayer(gfx::Size size) : size_(size) {}

CLayer::~CLayer() = default;

void CLayer::BeginPaint(const Background& background) { background_ = background; }

gfx::Canvas& CLayer::GetCanvas() { return GetCanvas(Bounds()); }

gfx::Canvas& CLayer::GetCanvas(const gfx::Rect& area) {
  if (canvas_) return *canvas_;
  const Background& background = background_;
  const bool only_area = background.color == gfx::kTransparent && background.image == nullptr &&
                         background.scale == 1 && !background.keep_contents && !background.opaque;
  const bool is_fresh = PreparePixels(only_area ? area.Intersection(Bounds()) : Bounds());
  const bool starts_over = is_fresh || !background.keep_contents;
  if (starts_over && !(is_fresh && background.color == gfx::kTransparent)) {
    pixels_->Erase(background.color);
  }

  canvas_ = std::make_unique<gfx::Canvas>(*pixels_);
  if (!starts_over) canvas_->Fill({.color = background.color});
  canvas_->Translate(static_cast<float>(-pixel_area_.left), static_cast<float>(-pixel_area_.top));
  if (background.scale != 1) canvas_->Scale(background.scale);
  if (background.image != nullptr) canvas_->DrawBitmapRect(*background.image, Bounds());
  return *canvas_;
}

void CLayer::EndPaint() {
  if (NeedsPixelsForBackground()) GetCanvas();
  if (canvas_) {
    pixels_->SetOpaque(IsOpaque());
  } else {
    pixels_.reset();
  }
  canvas_.reset();
}

gfx::Bitmap* CLayer::GetPixels() {
  PreparePixels(Bounds());
  return pixel_area_ == Bounds() ? &*pixels_ : nullptr;
}

bool CLayer::NeedsPixelsForBackground() const {
  if (background_.needs_pixels || background_.keep_contents) return true;
  // A picture is used in place only when it is the whole of the layer, pixel for pixel.
  return background_.image != nullptr &&
         (background_.image->GetSize() != size_ || background_.color != gfx::kTransparent ||
          background_.scale != 1);
}

bool CLayer::PreparePixels(const gfx::Rect& area) {
  const bool fits = pixels_ && pixels_->GetSize() == gfx::Size{area.Width(), area.Height()};
  pixel_area_ = area;
  if (fits) {
    pixels_->SetOpaque(false);
    return false;
  }
  pixels_.reset();
  pixels_ = gfx::Bitmap::Create(area.Width(), area.Height());
  if (!pixels_) {
    // The handler still needs something to draw on; an empty area keeps it off the screen.
    pixel_area_ = {};
    pixels_ = gfx::Bitmap::Create(kOnePixel.Width(), kOnePixel.Height());
    Require(pixels_.has_value(), "no memory for a layer");
  }
  return true;
}

bool CLayer::IsOpaque() const {
  if (pixels_ && pixel_area_ != Bounds()) return false;
  const gfx::Bitmap* image = background_.image;
  return (pixels_ && background_.opaque) || gfx::AlphaOf(background_.color) == gfx::kOpaque ||
         (image != nullptr && image->IsOpaque() && background_.scale == 1);
}

void CLayer::DrawOn(gfx::Canvas& canvas, gfx::Point origin, const gfx::BitmapPaint& paint) const {
  if (pixels_) {
    if (pixel_area_.IsEmpty()) return;
    canvas.DrawBitmap(*pixels_, pixel_area_.Translated(origin.x, origin.y).Origin(), paint);
  } else if (background_.image != nullptr) {
    canvas.DrawBitmap(*background_.image, origin, paint);
  } else if (background_.color != gfx::kTransparent) {
    const uint8_t alpha = gfx::ScaleChannel(gfx::AlphaOf(background_.color), paint.alpha);
    canvas.DrawRect(Bounds().Translated(origin.x, origin.y),
                    {.color = gfx::WithAlpha(background_.color, alpha)});
  }
}

}  // namespace vorq::gui
