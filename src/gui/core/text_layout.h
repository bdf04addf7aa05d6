#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/text.h"
#include "gfx/geometry.h"
#include "gfx/paint.h"
#include "gfx/typeface.h"
#include "gui/core/text_style.h"

namespace vorq::gfx {
class Canvas;
}

namespace vorq::gui {

// A text broken into lines and drawn in a box, in the colours that its escape sequences select.
// Positions and lengths count UTF-16 units of the text without those sequences.
class CTextLayout {
 public:
  enum class Mode : uint8_t { OneLineWrapped = 0, Wrapped = 1, OneLineCut = 2, Cut = 3 };

  struct Options {
    gfx::RectF box{};
    float line_scale = 1;
    float line_gap = 0;
    Mode mode = Mode::Wrapped;
    VerticalAlign vertical_align = VerticalAlign::Top;
    HorizontalAlign line_align = HorizontalAlign::Left;
    std::optional<size_t> caret{};
  };

  struct Line {
    size_t start = 0;
    size_t end = 0;   // Without the line feed or the space at which the line was wrapped.
    size_t next = 0;  // Where the following line starts.

    friend bool operator==(const Line&, const Line&) = default;
  };

  CTextLayout(StringView text, gfx::Font font, const Options& options);

  Options& GetOptions() { return options_; }
  StringView GetText() const { return text_; }

  int MeasureText(StringView run) const;
  // How many units of the run make the next line. CountFit includes the character that reaches the
  // width. CountWrap breaks before the word that passes it, or after a line feed.
  size_t CountFit(StringView run, float width) const;
  size_t CountWrap(StringView run, float width) const;

  // The lines that the mode shows. A text that ends in a line feed has an empty one after it.
  std::vector<Line> BreakLines() const;
  float GetLineHeight() const;
  // Counts every line of the text, even in a mode that shows only the first.
  float GetTextHeight() const;

  void Draw(gfx::Canvas& canvas, const gfx::Paint& paint) const;
  static void DrawCaret(gfx::Canvas& canvas, gfx::PointF foot, const gfx::Paint& paint);

 private:
  struct ColorChange {
    size_t position;
    gfx::Color color;
  };

  bool Wraps() const;
  bool IsMultiLine() const;
  std::vector<Line> BreakAll(bool wrap) const;
  StringView TextOf(const Line& line) const;
  float LineX(const Line& line) const;
  float FirstBaseline() const;
  gfx::Color ColorAt(size_t position, gfx::Color initial) const;
  void DrawLine(gfx::Canvas& canvas, const Line& line, float baseline, gfx::Paint paint) const;
  void DrawCaretInLine(gfx::Canvas& canvas, const Line& line, size_t caret, float baseline,
                       const gfx::Paint& paint) const;

  String text_;
  std::vector<ColorChange> color_changes_;
  gfx::Font font_;
  Options options_;
};

}  // namespace vorq::gui
