#pragma once

#include <memory>
#include <optional>

#include "base/scope.h"
#include "gfx/bitmap.h"
#include "gfx/canvas.h"

namespace vorq::gui {

// The back buffer of one view: its background and whatever its handler draws on top.
//
// Pixels are allocated only when a handler asks for the canvas. Most containers show one colour,
// a shared picture or nothing, and so cost no memory however large they are.
class CLayer : Pinned {
 public:
  struct Background {
    gfx::Color color = gfx::kTransparent;
    const gfx::Bitmap* image = nullptr;  // Stretched over the layer. Must outlive it.
    float scale = 1;
    bool needs_pixels = false;   // Even for a plain colour.
    bool keep_contents = false;  // Paint over the previous pixels.
    bool opaque = false;         // The view promises to cover every pixel.
  };

  explicit CLayer(gfx::Size size);
  ~CLayer();

  // For handlers: a canvas in the view's coordinates, with the background already on it. When
  // memory is short, what is drawn on it is lost.
  gfx::Canvas& GetCanvas();
  // The same for a handler that draws only inside `area` in this paint, such as a scroll thumb.
  gfx::Canvas& GetCanvas(const gfx::Rect& area);

  // For the view: one paint, with the handler's drawing in between.
  void BeginPaint(const Background& background);
  void EndPaint();
  // Pixels for the whole layer, allocated if need be; null when memory is short.
  gfx::Bitmap* GetPixels();

  bool IsOpaque() const;
  void DrawOn(gfx::Canvas& canvas, gfx::Point origin, const gfx::BitmapPaint& paint) const;

 private:
  gfx::Rect Bounds() const { return {0, 0, size_.width, size_.height}; }
  bool NeedsPixelsForBackground() const;
  // Answers whether the pixels are new, and so transparent.
  bool PreparePixels(const gfx::Rect& area);

  gfx::Size size_;
  Background background_;
  std::optional<gfx::Bitmap> pixels_;
  gfx::Rect pixel_area_;
  std::unique_ptr<gfx::Canvas> canvas_;  // Only during a paint.
};

}  // namespace vorq::gui
