#include "gui/core/text_layout.h"

#include <algorithm>
#include <array>

#include "base/color_escape.h"
#include "gfx/canvas.h"

namespace vorq::gui {
namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr float kCaretHeight = 16;

constexpr uint8_t kFirstColorCode = 30;
constexpr std::array<gfx::Color, 16> kTextColorTable = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF};
constexpr size_t kLongestColorParameters = 8;

// Only a number between two semicolons selects a colour.
std::optional<gfx::Color> SelectedColor(StringView parameters) {
  const std::vector<StringView> numbers = Split(parameters, u';');
  if (parameters.size() > kLongestColorParameters || numbers.size() < 3 || numbers[1].empty()) {
    return std::nullopt;
  }
  uint8_t code = 0;
  for (const char16_t digit : numbers[1]) code = static_cast<uint8_t>(code * 10 + (digit - u'0'));
  const auto row = static_cast<uint8_t>(code - kFirstColorCode);
  return kTextColorTable[row < kTextColorTable.size() ? row : 0];
}

constexpr bool IsBlank(char32_t c) { return c >= 1 && c <= U' '; }

// Steps through a run a character at a time, adding up its width. Measuring and drawing both walk
// this way, so they always agree.
class Walk {
 public:
  Walk(StringView run, const gfx::Font& font) : rest_(run), font_(font) {}

  bool Step() {
    if (rest_.empty()) return false;
    start_ = end_;
    const size_t before = rest_.size();
    character_ = gfx::TakeCodePoint(rest_);
    end_ += before - rest_.size();
    if (!font_.typeface) return true;

    // A pixel is won back where fitting two glyphs to the grid moved them half of one apart.
    constexpr int kDeltaBits = 6;
    constexpr int kHalfPixel = 1 << (kDeltaBits - 1);
    const gfx::Glyph& glyph = font_.typeface->GetGlyph(character_, font_.size);
    left_ = width_ + ((glyph.left_delta - right_delta_ + kHalfPixel) >> kDeltaBits);
    width_ = left_ + glyph.advance;
    right_delta_ = glyph.right_delta;
    return true;
  }

  // Of the character last stepped over.
  char32_t Character() const { return character_; }
  size_t Start() const { return start_; }
  size_t End() const { return end_; }
  float Left() const { return static_cast<float>(left_); }
  float Right() const { return static_cast<float>(width_); }

 private:
  StringView rest_;
  const gfx::Font& font_;
  char32_t character_ = 0;
  size_t start_ = 0;
  size_t end_ = 0;
  int left_ = 0;
  int width_ = 0;
  int right_delta_ = 0;
};

// Where something starts that leaves `room` free: alignments count in halves of it.
template <typename Align>
float AlignedOffset(Align align, float room) {
  return room * static_cast<float>(align) / 2;
}

}  // namespace

CTextLayout::CTextLayout(StringView text, gfx::Font font, const Options& options)
    : font_(std::move(font)), options_(options) {
  text = text.substr(0, text.find(u'\0'));
  text_.reserve(text.size());
  while (!text.empty()) {
    if (const std::optional<StringView> parameters = TakeColorEscape(text)) {
      const std::optional<gfx::Color> color = SelectedColor(*parameters);
      if (color) color_changes_.push_back({text_.size(), *color});
    } else {
      text_.push_back(text.front());
      text.remove_prefix(1);
    }
  }
}

int CTextLayout::MeasureText(StringView run) const {
  Walk walk(run, font_);
  while (walk.Step()) {
  }
  return static_cast<int>(walk.Right());
}

size_t CTextLayout::CountFit(StringView run, float width) const {
  Walk walk(run, font_);
  while (walk.Step() && walk.Right() < width) {
  }
  return walk.End();
}

size_t CTextLayout::CountWrap(StringView run, float width) const {
  if (const size_t feed = run.find(kLineFeed); feed != StringView::npos) {
    run = run.substr(0, feed + 1);
  }
  size_t word_start = 0;
  bool after_blank = true;
  for (Walk walk(run, font_); walk.Step();) {
    const bool blank = IsBlank(walk.Character());
    if (after_blank && !blank) word_start = walk.Start();
    after_blank = blank;
    if (walk.Right() <= width) continue;
    if (blank) {
      const StringView rest = run.substr(walk.End());
      return run.size() - (rest.end() - std::find_if_not(rest.begin(), rest.end(), IsBlank));
    }
    if (word_start > 0) return word_start;
    return walk.Start() > 0 ? walk.Start() : walk.End();
  }
  return run.size();
}

std::vector<CTextLayout::Line> CTextLayout::BreakLines() const {
  std::vector<Line> lines = BreakAll(Wraps());
  if (!IsMultiLine()) {
    lines.resize(1);
  } else if (Wraps() && text_.ends_with(kLineFeed)) {
    lines.push_back({text_.size(), text_.size(), text_.size()});
  }
  return lines;
}

float CTextLayout::GetLineHeight() const {
  return static_cast<float>(font_.size) * options_.line_scale + options_.line_gap;
}

float CTextLayout::GetTextHeight() const {
  if (options_.box.Width() <= 0) return 0;
  return static_cast<float>(BreakAll(options_.mode != Mode::Cut).size()) * GetLineHeight();
}

void CTextLayout::Draw(gfx::Canvas& canvas, const gfx::Paint& paint) const {
  if (options_.box.Width() <= 0 || text_.empty()) return;
  const gfx::FontMetrics metrics = font_.Metrics();
  std::optional<size_t> caret = options_.caret;
  float baseline = FirstBaseline();
  for (const Line& line : BreakLines()) {
    if (line.start > 0 && baseline + metrics.ascent >= options_.box.bottom) break;
    if (baseline + metrics.descent + metrics.leading > 0) DrawLine(canvas, line, baseline, paint);
    if (caret && *caret <= line.next) {
      DrawCaretInLine(canvas, line, *caret, baseline, paint);
      caret.reset();
    }
    baseline += GetLineHeight();
  }
}

void CTextLayout::DrawCaret(gfx::Canvas& canvas, gfx::PointF foot, const gfx::Paint& paint) {
  canvas.DrawLine(foot, {foot.x, foot.y - kCaretHeight}, paint);
}

bool CTextLayout::Wraps() const {
  return options_.mode == Mode::Wrapped || options_.mode == Mode::OneLineWrapped;
}

bool CTextLayout::IsMultiLine() const {
  return options_.mode == Mode::Wrapped || options_.mode == Mode::Cut;
}

// Gives at least one line.
std::vector<CTextLayout::Line> CTextLayout::BreakAll(bool wrap) const {
  const float width = options_.box.Width();
  std::vector<Line> lines;
  size_t start = 0;
  do {
    const StringView rest = GetText().substr(start);
    const StringView run = rest.substr(0, wrap ? CountWrap(rest, width) : CountFit(rest, width));
    const size_t next = start + run.size();
    const bool ends_in_break =
        wrap && (run.ends_with(kLineFeed) || (run.ends_with(u' ') && next < text_.size()));
    lines.push_back({start, ends_in_break ? next - 1 : next, next});
    start = next;
  } while (start < text_.size());
  return lines;
}

StringView CTextLayout::TextOf(const Line& line) const {
  return GetText().substr(line.start, line.end - line.start);
}

float CTextLayout::LineX(const Line& line) const {
  if (options_.line_align == HorizontalAlign::Left) return options_.box.left;
  const float room = options_.box.Width() - static_cast<float>(MeasureText(TextOf(line)));
  return options_.box.left + AlignedOffset(options_.line_align, room);
}

float CTextLayout::FirstBaseline() const {
  const float height = IsMultiLine() ? GetTextHeight() : GetLineHeight();
  const float offset = AlignedOffset(options_.vertical_align, options_.box.Height() - height);
  return options_.box.top + offset - font_.Metrics().ascent;
}

gfx::Color CTextLayout::ColorAt(size_t position, gfx::Color initial) const {
  const auto later = std::partition_point(
      color_changes_.begin(), color_changes_.end(),
      [position](const ColorChange& change) { return change.position <= position; });
  return later == color_changes_.begin() ? initial : std::prev(later)->color;
}

void CTextLayout::DrawLine(gfx::Canvas& canvas, const Line& line, float baseline,
                           gfx::Paint paint) const {
  const gfx::Color initial = paint.color;
  const float x = LineX(line);
  for (Walk walk(TextOf(line), font_); walk.Step();) {
    if (IsBlank(walk.Character())) continue;
    paint.color = ColorAt(line.start + walk.Start(), initial);
    canvas.DrawGlyph(walk.Character(), {x + walk.Left(), baseline}, font_, paint);
  }
}

// After the break that ends a line, the caret stands at the start of the next.
void CTextLayout::DrawCaretInLine(gfx::Canvas& canvas, const Line& line, size_t caret,
                                  float baseline, const gfx::Paint& paint) const {
  if (caret > line.end) {
    DrawCaret(canvas, {options_.box.left, baseline + GetLineHeight()}, paint);
    return;
  }
  const int before = MeasureText(TextOf(line).substr(0, caret - line.start));
  DrawCaret(canvas, {LineX(line) + static_cast<float>(before), baseline}, paint);
}

}  // namespace vorq::gui
