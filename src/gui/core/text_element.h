#pragma once

#include "base/text.h"
#include "gui/core/text_style.h"
#include "gui/core/view_handler.h"

namespace vorq::gfx {
class Canvas;
}

namespace vorq::gui {

class CTextLayout;

// A label: a view that shows a text in its foreground colour.
class CTextElement : public CViewHandler {
 public:
  explicit CTextElement(CView& parent);

  // A change shows after the next SetText, or after the view has been invalidated.
  TextStyle& Style() { return style_; }
  const TextStyle& Style() const { return style_; }

  const String& GetText() const { return text_; }
  // Copies the text and fits the view to it: both sides with AutoSize, wrapping at the parent's
  // width; else the height with AutoHeight; else the width with AutoWidth.
  void SetText(StringView text);
  // The width of the whole text on one line.
  int GetTextWidth() const;
  // The lines and their places as the next paint draws them.
  CTextLayout Layout() const;

  void Paint(CLayer& layer) override;

 private:
  CTextLayout MakeLayout(gfx::Size area) const;
  gfx::RectF TextBox(gfx::Size area) const;
  gfx::Size ViewSize() const { return {GetView().GetWidth(), GetView().GetHeight()}; }
  int ShadowRoom() const;
  int FittedWidth() const;
  int FittedHeight(gfx::Size area) const;
  void AlignHorizontally(CTextLayout& layout) const;
  void PaintShadow(gfx::Canvas& canvas, CTextLayout layout) const;

  TextStyle style_;
  String text_;
};

}  // namespace vorq::gui
