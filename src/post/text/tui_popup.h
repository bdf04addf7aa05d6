#pragma once

#include "base/text.h"
#include "post/text/tui_control.h"

namespace vorq::post {

// A framed window that centres itself on the grid whenever it is drawn.
class TuiPopup : public TuiControl {
 public:
  enum class Layout : uint8_t {
    TitleInBorder,  // With a shadow.
    Panels,         // The title in a panel above the area, the legend in one below it.
  };

  // What the frame takes of the width and of the height.
  static constexpr int kFrameCells = 2;

  TuiPopup(TextScreen& screen, Layout layout, TextAttribute colours)
      : TuiControl(screen, colours), layout_(layout) {}

  // An empty title or legend is left out.
  void SetTitle(StringView title) { title_ = title; }
  void SetLegend(StringView legend) { legend_ = legend; }

  void Draw() override;

 protected:
  Layout layout() const { return layout_; }
  void SetLayout(Layout layout) { layout_ = layout; }
  const String& title() const { return title_; }
  const String& legend() const { return legend_; }

  // Centred, with a space on either side, in the colours that the row already has.
  void DrawCaption(StringView text, int row) const;

 private:
  void Centre();
  void DrawTitle(int row) const;
  void DrawPanels() const;

  Layout layout_;
  String title_;
  String legend_;
};

}  // namespace vorq::post
