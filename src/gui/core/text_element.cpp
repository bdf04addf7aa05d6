#include "gui/core/text_element.h"

#include "gui/core/layer.h"
#include "gui/core/text_layout.h"
#include "gui/resources/fonts.h"

namespace vorq::gui {
namespace {

// Added to the height of the lines when a view is fitted to them.
constexpr int kFittedHeightMargin = 4;
// The part of the shadow pad that is neither offset nor blur.
constexpr int kShadowMargin = 2;

CTextLayout::Mode ModeOf(const TextStyle& style) {
  using Mode = CTextLayout::Mode;
  if (style.multi_line) return style.word_wrap ? Mode::Wrapped : Mode::Cut;
  return style.word_wrap ? Mode::OneLineWrapped : Mode::OneLineCut;
}

}  // namespace

CTextElement::CTextElement(CView& parent) : CViewHandler(parent) { GetView().SetHasContent(true); }

void CTextElement::SetText(StringView text) {
  if (text.empty() && text_.empty()) return;
  text_ = text;
  CView& view = GetView();
  const CView* parent = view.GetParent();
  if (view.GetAutoSize() && parent != nullptr) {
    view.SetHeight(FittedHeight({parent->GetWidth(), parent->GetHeight()}));
    view.SetWidth(FittedWidth());
  } else if (view.GetAutoHeight()) {
    view.SetHeight(FittedHeight(ViewSize()));
  } else if (view.GetAutoWidth()) {
    view.SetWidth(FittedWidth());
  }
  view.Invalidate();
}

int CTextElement::GetTextWidth() const {
  const CTextLayout layout = MakeLayout(ViewSize());
  return layout.MeasureText(layout.GetText());
}

CTextLayout CTextElement::Layout() const {
  CTextLayout layout = MakeLayout(ViewSize());
  AlignHorizontally(layout);
  return layout;
}

void CTextElement::Paint(CLayer& layer) {
  if (text_.empty() && !style_.caret) return;
  gfx::Canvas& canvas = layer.GetCanvas();
  const gfx::Paint paint{.color = GetView().GetForegroundColor(),
                         .anti_alias = true,
                         .blur = {style_.blur_radius, GetView().GetTextBlurStyle()}};
  if (text_.empty()) {
    const gfx::RectF box = TextBox(ViewSize());
    const float ascent = GetUiFont(style_.font_size, style_.font_file).Metrics().ascent;
    CTextLayout::DrawCaret(canvas, {box.left, box.top - ascent}, paint);
    return;
  }
  const CTextLayout layout = Layout();
  if (GetView().GetDrawShadow()) PaintShadow(canvas, layout);
  layout.Draw(canvas, paint);
}

CTextLayout CTextElement::MakeLayout(gfx::Size area) const {
  return {text_,
          GetUiFont(style_.font_size, style_.font_file),
          {.box = TextBox(area),
           .line_scale = style_.line_scale,
           .line_gap = style_.line_gap,
           .mode = ModeOf(style_),
           .vertical_align = style_.vertical_align,
           .caret = style_.caret}};
}

gfx::RectF CTextElement::TextBox(gfx::Size area) const {
  return gfx::Rect::FromSize(style_.inset_x + style_.extra_left, style_.inset_y,
                             area.width - 2 * style_.inset_x - style_.width_reduction,
                             area.height - 2 * style_.inset_y);
}

int CTextElement::ShadowRoom() const {
  return GetView().GetDrawShadow() ? 2 * style_.shadow_pad : 0;
}

int CTextElement::FittedWidth() const {
  return GetTextWidth() + 2 * style_.inset_x - style_.width_reduction + ShadowRoom();
}

int CTextElement::FittedHeight(gfx::Size area) const {
  const auto lines = static_cast<int>(MakeLayout(area).GetTextHeight());
  return lines + 2 * style_.inset_y + kFittedHeightMargin + ShadowRoom();
}

// A text on one line is placed in the view as a whole. One that needs more lines keeps its box and
// has each line aligned, or it would begin outside the view.
void CTextElement::AlignHorizontally(CTextLayout& layout) const {
  if (style_.horizontal_align == HorizontalAlign::Left) return;
  CTextLayout::Options& options = layout.GetOptions();
  if (style_.multi_line && layout.BreakLines().size() > 1) {
    options.line_align = style_.horizontal_align;
    return;
  }
  const auto text_width = static_cast<float>(layout.MeasureText(layout.GetText()));
  const int width = GetView().GetWidth();
  const int middle = width / 2;
  options.box.left = style_.horizontal_align == HorizontalAlign::Centre
                         ? static_cast<float>(middle) - text_width / 2
                         : static_cast<float>(width) - text_width;
}

void CTextElement::PaintShadow(gfx::Canvas& canvas, CTextLayout layout) const {
  const int reach = style_.shadow_pad - kShadowMargin;
  gfx::RectF& box = layout.GetOptions().box;
  box = box.Translated(static_cast<float>(reach), static_cast<float>(reach));
  layout.Draw(canvas, {.color = style_.shadow_color, .anti_alias = true, .blur = {reach}});
}

}  // namespace vorq::gui
