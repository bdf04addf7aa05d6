#include "gui/widgets/control.h"

#include "gui/core/text_element.h"

namespace vorq::gui {

void CControl::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WidgetState::Hidden) RefreshLook();
}

bool CControl::BeginHover(const PointerEvent& event) {
  if (!IsInteractive() || IsHovered()) return false;
  CWidget::OnPointerEnter(event);
  RefreshLook();
  return true;
}

bool CControl::EndHover(const PointerEvent& event) {
  // One that was disabled under the pointer must not come back in the hover look.
  if (IsInteractive() || IsHovered()) CWidget::OnPointerLeave(event);
  if (!IsInteractive()) return false;
  RefreshLook();
  return true;
}

void CControl::OnFocusGained() {
  CWidget::OnFocusGained();
  RefreshLook();
}

void CControl::OnFocusLost() {
  CWidget::OnFocusLost();
  RefreshLook();
}

void CControl::OnWidthChanged() {
  CWidget::OnWidthChanged();
  for (CView* view : stretched_) {
    if (!view->GetAutoWidth()) view->SetWidth(GetContentView().GetWidth());
  }
}

void CControl::OnHeightChanged() {
  CWidget::OnHeightChanged();
  for (CView* view : stretched_) {
    if (!view->GetAutoHeight()) view->SetHeight(GetContentView().GetHeight());
  }
}

void CControl::UpdateForeground(CView& view, gfx::Color color) {
  if (color != 0 && color != view.GetForegroundColor()) view.SetForegroundColor(color);
}

void CControl::UpdateBackground(CView& view, gfx::Color color) {
  if (color != 0 && color != view.GetBackgroundColor()) view.SetBackgroundColor(color);
}

void CControl::ShowBackground(Look look) {
  const gfx::Color color = Looks()[look].background;
  if (color != 0 || look == Look::Normal) GetView().SetBackgroundColor(color);
}

void CControl::AdoptBackground() {
  gfx::Color& normal = Looks()[Look::Normal].background;
  if (normal == 0) normal = GetView().GetBackgroundColor();
}

void CControl::ShowDecoration(gfx::Color outline, gfx::Color body) {
  Decoration& decoration = GetDecoration();
  if (decoration.outline_color == outline && decoration.body_color == body) return;
  decoration.outline_color = outline;
  decoration.body_color = body;
  GetView().Invalidate();
}

CView& CControl::AddLayer() {
  CView& layer = GetContentView().AddChild();
  Stretch(layer);
  return layer;
}

CTextElement& CControl::AddText(CView& parent, int size, gfx::Color color) {
  auto& text = Create<CTextElement>(parent);
  text.Style().font_size = ScaledType(size);
  text.GetView().SetForegroundColor(color);
  return text;
}

void CControl::ApplyFont(CTextElement& text) const {
  if (GetFontFile()) text.Style().font_file = GetFontFile();
  if (GetFontSize() != 0) text.Style().font_size = GetFontSize();
  text.GetView().Invalidate();
}

void CControl::FitTo(const CTextElement& text, int least_height) {
  const CView& view = text.GetView();
  const bool has_text = !text.GetText().empty();
  if (view.GetAutoHeight()) {
    const int height =
        view.GetHeight() > least_height ? view.GetHeight() + 2 * GetInsetY() : least_height;
    GetView().SetHeight(has_text ? height : 0);
  }
  if (view.GetAutoWidth()) GetView().SetWidth(has_text ? view.GetWidth() + 2 * GetInsetX() : 0);
}

}  // namespace vorq::gui
