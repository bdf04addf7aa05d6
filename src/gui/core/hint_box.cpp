#include "gui/core/hint_box.h"

#include "gui/core/text_element.h"
#include "gui/core/toolkit.h"

namespace vorq::gui {
namespace {

constexpr int kMargin = 3;
constexpr int kFontSize = 12;
constexpr int kInitialLabelWidth = 300;
constexpr int kInitialSide = 100;

}  // namespace

CHintBox::CHintBox(CView& parent) : CViewHandler(parent), label_(Create<CTextElement>(GetView())) {
  label_.Style().font_size = ScaledType(kFontSize);
  CView& label = label_.GetView();
  label.SetForegroundColor(gfx::kBlack);
  label.SetAutoHeight(true);
  label.SetWidth(kInitialLabelWidth);

  CView& view = GetView();
  view.SetAutoHeight(true);
  view.SetSize(kInitialSide, kInitialSide);
  view.SetBackgroundColor(gfx::kWhite);
  view.SetVisible(false);
}

void CHintBox::SetText(StringView text) {
  label_.SetText(text);
  CView& label = label_.GetView();
  GetView().SetSize(label.GetWidth() + 2 * kMargin, label.GetHeight() + 2 * kMargin);
  label.MarkContentDirty();
}

void CHintBox::Hide() {
  GetView().SetVisible(false);
  GetView().SendToBack();
}

void CHintBox::OnMovedX() { label_.GetView().SetX(kMargin); }

void CHintBox::OnMovedY() { label_.GetView().SetY(kMargin); }

void CHintBox::OnWidthChanged() { label_.GetView().SetWidth(GetView().GetWidth() - 2 * kMargin); }

}  // namespace vorq::gui
