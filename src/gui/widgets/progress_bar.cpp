#include "gui/widgets/progress_bar.h"

#include <algorithm>

namespace vorq::gui {
namespace {

constexpr uint32_t kFullPercent = 100;
constexpr gfx::Color kFillColor = 0xFFF08040;
// Between the fill and the edge of the bar.
constexpr int kRim = 1;

}  // namespace

CProgressBar::CProgressBar(CView& parent) : CWidget(parent), fill_(GetContentView().AddChild()) {
  fill_.SetPosition(kRim, kRim);
}

void CProgressBar::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  if (const gfx::Color color = Looks()[Look::Normal].background) fill_.SetBackgroundColor(color);
}

void CProgressBar::SetValue(Value value, uint32_t maximum) {
  CWidget::SetValue(std::move(value));
  const auto* level = GetValueAs<uint64_t>();
  if (level == nullptr) return;
  const uint64_t full = maximum != 0 ? maximum : kFullPercent;
  const auto percent = static_cast<int>(std::min(*level, full) * kFullPercent / full);
  fill_.SetWidth((GetView().GetWidth() - 2 * kRim) * percent / static_cast<int>(kFullPercent));
  fill_.SetBackgroundColor(kFillColor);
}

void CProgressBar::SetState(WidgetState state) {
  CWidget::SetState(state);
  const gfx::Color disabled = Looks()[Look::Disabled].background;
  if (state == WidgetState::Disabled && disabled != 0) fill_.SetBackgroundColor(disabled);
}

void CProgressBar::OnWidthChanged() {
  CWidget::OnWidthChanged();
  fill_.SetWidth(GetContentView().GetWidth() - kRim);
}

void CProgressBar::OnHeightChanged() {
  CWidget::OnHeightChanged();
  fill_.SetHeight(GetContentView().GetHeight() - 2 * kRim);
}

}  // namespace vorq::gui
