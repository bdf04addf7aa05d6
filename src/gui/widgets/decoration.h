#pragma once

#include <cstdint>

#include "gfx/paint.h"
#include "gui/core/view_handler.h"

namespace vorq::gui {

// Paints a line, a bar or a soft glow in its view's foreground colour.
class CDecoration final : public CViewHandler {
 public:
  enum class Style : uint8_t {
    Line = 0,  // One pixel along the bottom edge, or the right one when vertical.
    Bar = 1,
    GlowFromRight = 4,
    GlowFromLeft = 5,
    GlowFromCentre = 6,
  };

  explicit CDecoration(CView& parent, Style style = Style::Bar, bool vertical = false);

  void Paint(CLayer& layer) override;

 private:
  gfx::Rect Area() const;
  gfx::RadialGradient Glow() const;

  Style style_;
  bool vertical_;
};

}  // namespace vorq::gui
