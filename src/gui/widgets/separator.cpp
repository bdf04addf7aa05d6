#include "gui/widgets/separator.h"

#include "gui/widgets/decoration.h"

namespace vorq::gui {
namespace {

constexpr int kBarHeight = 2;

}  // namespace

CSeparator::CSeparator(CView& parent)
    : CWidget(parent), bar_(Create<CDecoration>(GetContentView()).GetView()) {
  Looks()[Look::Normal].foreground = gfx::kWhite;
}

void CSeparator::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  const gfx::Color color = Looks()[Look::Normal].foreground;
  bar_.SetForegroundColor(color != 0 ? color : gfx::kWhite);
}

void CSeparator::OnWidthChanged() {
  CWidget::OnWidthChanged();
  bar_.SetWidth(GetContentView().GetWidth());
}

void CSeparator::OnHeightChanged() {
  CWidget::OnHeightChanged();
  bar_.SetHeight(kBarHeight);
}

}  // namespace vorq::gui
