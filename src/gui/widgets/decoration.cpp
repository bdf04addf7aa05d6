#include "gui/widgets/decoration.h"

#include "gui/core/layer.h"

namespace vorq::gui {

CDecoration::CDecoration(CView& parent, Style style, bool vertical)
    : CViewHandler(parent), style_(style), vertical_(vertical) {}

void CDecoration::Paint(CLayer& layer) {
  const gfx::Rect area = Area();
  if (area.IsEmpty()) return;
  layer.GetCanvas(area).DrawRect(area,
                                 {.color = GetView().GetForegroundColor(), .gradient = Glow()});
}

gfx::Rect CDecoration::Area() const {
  const int width = GetView().GetWidth();
  const int height = GetView().GetHeight();
  switch (style_) {
    case Style::Line:
      return vertical_ ? gfx::Rect{width - 1, 0, width, height}
                       : gfx::Rect{0, height - 1, width, height};
    case Style::Bar:
    case Style::GlowFromRight:
    case Style::GlowFromLeft:
    case Style::GlowFromCentre: return {0, 0, width, height};
  }
  return {};
}

gfx::RadialGradient CDecoration::Glow() const {
  const int width = GetView().GetWidth();
  const gfx::Color color = GetView().GetForegroundColor();
  const auto glow = [&](int x, int radius, gfx::Color outer) -> gfx::RadialGradient {
    return {gfx::ToPointF(x, GetView().GetHeight() / 2), static_cast<float>(radius), color, outer};
  };
  switch (style_) {
    case Style::GlowFromRight: return glow(width, width, gfx::kTransparent);
    case Style::GlowFromLeft: return glow(0, width, gfx::WithAlpha(color, 0));
    case Style::GlowFromCentre: return glow(width / 2, width / 2, gfx::kTransparent);
    default: return {};
  }
}

}  // namespace vorq::gui
