#include "gui/widgets/list_box.h"

#include <algorithm>

#include "gui/core/text_element.h"
#include "gui/widgets/containers/linear_layout.h"
#include "gui/widgets/containers/scroll_view.h"
#include "gui/widgets/label.h"
#include "gui/widgets/option_text.h"

namespace vorq::gui {
namespace {

// What the frame adds to the rows, and how far they lie inside it.
constexpr int kFrameWidth = 4;
constexpr int kFrameHeight = 8;
constexpr int kRowsIndent = 1;
constexpr int kTextIndent = 10;
// In a list that shows its thumb, the rows' text keeps clear of it by a gap.
constexpr int kThumbGap = 4;
constexpr int kThumbRoom = CScrollView::kThumbInset + kThumbGap;

struct ColorTags {
  Look look;
  gfx::Color LookStyle::*part;
  AttrTag row;
  std::optional<AttrTag> list{};
};

using enum AttrTag;
constexpr ColorTags kColorTags[] = {
    {Look::Normal, &LookStyle::foreground, RowForeground, ListForeground},
    {Look::Normal, &LookStyle::background, RowBackground, ListBackground},
    {Look::Focused, &LookStyle::foreground, RowForegroundFocused, ListForegroundFocused},
    {Look::Focused, &LookStyle::background, RowBackgroundFocused, ListBackgroundFocused},
    {Look::Hover, &LookStyle::foreground, RowForegroundHover, ListForegroundHover},
    {Look::Hover, &LookStyle::background, RowBackgroundHover, ListBackgroundHover},
    {Look::HoverFocused, &LookStyle::foreground, RowForegroundHoverFocused},
    {Look::HoverFocused, &LookStyle::background, RowBackgroundHoverFocused},
};

}  // namespace

CListBox::CListBox(CView& parent)
    : CWidget(parent),
      scroller_(Create<CScrollView>(GetContentView(), Axis::Vertical)),
      rows_view_(scroller_.GetView().AddChild()) {
  scroller_.SetContent(rows_view_);
  rows_view_.SetAutoSize(true);
  rows_view_.SetAutoHeight(true);
  rows_view_.SetLayout(std::make_unique<CLinearLayout>(Axis::Vertical));
  row_looks_[Look::Normal].foreground = 0;

  GetView().SetDrawBody(true);
  GetView().SetDrawOutline(true);
  GetView().SetDrawShadow(true);
  GetDecoration().body_color = gfx::kBlack;
  GetDecoration().outline_color = gfx::kWhite;
}

void CListBox::ApplyAttributes(AttrList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const AttrRecord& record : attributes) {
    if (record.Tag() == RowsAutoSize) fits_rows_ = record.Flag();
    if (record.Tag() == MinHeight) row_height_ = record.Int();
    if (record.Tag() == CancelOnOutsideRelease) cancel_on_outside_release_ = record.Flag();
    ApplyRowColor(record);
  }
  given_height_ = GetContentView().GetHeight();
  RefreshLook();
}

void CListBox::ApplyRowColor(const AttrRecord& record) {
  for (const ColorTags& tags : kColorTags) {
    if (record.Tag() == tags.row) row_looks_[tags.look].*tags.part = record.Color();
    if (record.Tag() == tags.list) Looks()[tags.look].*tags.part = record.Color();
  }
}

// ---- Rows

int CListBox::VisibleRows() const { return std::min(RowCount(), kMaxVisibleRows); }

int CListBox::RowWidth() const { return GetContentView().GetWidth() - kFrameWidth; }

void CListBox::SetDescriptor(Descriptor descriptor) {
  CWidget::SetDescriptor(std::move(descriptor));
  const auto* list = GetDescriptorAs<OptionListDescriptor>();
  if (list == nullptr || GetDisplayFormat() != DisplayFormat::OptionList) return SetRowCount(0);
  {
    const LayoutBatch batch(rows_view_);
    SetRowCount(list->options.size() - (FindHiddenThirdOption(*list) ? 1 : 0));
    thumb_room_ = 0;
    for (size_t i = 0; i < rows_.size(); ++i) FillRow(*rows_[i], list->options[i]);
    // Narrower rows only grow taller, so a list that scrolls at the full width still does after.
    if (Scrolls()) {
      thumb_room_ = kThumbRoom;
      for (size_t i = 0; i < rows_.size(); ++i) FillRow(*rows_[i], list->options[i]);
    }
  }
  FitHeight();
}

bool CListBox::Scrolls() const {
  if (fits_rows_) return RowCount() > kMaxVisibleRows;
  int height = 0;
  for (const CClickLabel* row : rows_) height += row->GetView().GetHeight();
  return height > scroller_.GetView().GetHeight();
}

void CListBox::SetRowCount(size_t count) {
  if (count == rows_.size()) return;
  const bool was_lit = IsRow(highlight_index_) && Row(highlight_index_).IsFocused();
  for (; rows_.size() > count; rows_.pop_back()) rows_view_.RemoveChild(rows_.back()->GetView());
  while (rows_.size() < count) {
    auto& row = Create<CClickLabel>(rows_view_, RowWidth());
    row.SetValueType(ValueType::String);
    row.SetClickDelegate([this](int index) { OnRowClicked(index); }, RowCount());
    rows_.push_back(&row);
  }
  SetHighlight(std::max(std::min(highlight_index_, RowCount() - 1), 0), was_lit || IsFocused());
  StopGliding();
  rows_view_.SetY(0);
}

void CListBox::FillRow(CClickLabel& row, StringView option) {
  for (const ColorTags& tags : kColorTags) {
    const gfx::Color color = row_looks_[tags.look].*tags.part;
    row.Looks()[tags.look].*tags.part = color != 0 ? color : Looks()[tags.look].*tags.part;
  }
  row.Looks()[Look::Disabled].foreground = Looks()[Look::Disabled].foreground;
  const std::optional<ColoredOption> colored = ParseOptionTextColors(option);
  if (colored) {
    row.Looks()[Look::Normal].foreground = colored->foreground;
    row.Looks()[Look::Normal].background = colored->background;
  }
  TextStyle& style = row.GetLabel().Style();
  style.vertical_align = VerticalAlign::Centre;
  if (GetFontFile()) style.font_file = GetFontFile();
  if (GetFontSize() != 0) style.font_size = GetFontSize();
  SizeRow(row);
  row.SetValue(colored ? colored->text : String(option));
  if (const int spare = row_height_ - row.GetLabel().GetView().GetHeight(); spare > 0) {
    row.GetView().SetHeight(row_height_);
    row.GetLabel().GetView().SetY(spare / 2);
  }
  row.RefreshLook();
}

void CListBox::SizeRow(CClickLabel& row) const {
  if (row.GetView().GetWidth() != RowWidth()) row.GetView().SetWidth(RowWidth());
  CView& text = row.GetLabel().GetView();
  text.SetWidth(RowWidth() - kTextIndent - thumb_room_);
  text.SetX(kTextIndent);
}

void CListBox::FitHeight() {
  if (!fits_rows_) return GetView().SetHeight(given_height_ + kFrameHeight);
  int height = 0;
  for (int i = 0; i < VisibleRows(); ++i) height += Row(i).GetView().GetHeight();
  if (height > 0) GetView().SetHeight(height + kFrameHeight);
}

// ---- The highlight

void CListBox::SetValue(Value value) {
  CWidget::SetValue(std::move(value));
  const auto* index = GetValueAs<uint64_t>();
  if (index == nullptr || GetValueType() != ValueType::OneOf) return;
  selected_index_ = static_cast<int16_t>(*index);
  if (IsRow(selected_index_)) SetHighlight(selected_index_, Row(highlight_index_).IsFocused());
}

void CListBox::SetHighlight(int index, bool lit) {
  if (IsRow(highlight_index_) && highlight_index_ != index) {
    Row(highlight_index_).SetHighlighted(false);
  }
  highlight_index_ = index;
  if (IsRow(index)) Row(index).SetHighlighted(lit);
}

void CListBox::HighlightSelection() {
  SetHighlight(IsRow(selected_index_) ? selected_index_ : highlight_index_, true);
  StopGliding();
  if (const std::optional<Edge> edge = EdgePassedBy(highlight_index_)) {
    PlaceChildVisible(rows_view_, Row(highlight_index_).GetView(), scroller_.GetView(), 0, *edge);
  }
}

// Ends the glide after a key, and that after a fling.
void CListBox::StopGliding() {
  StopScrolling();
  scroller_.StopGlide();
}

// To the nearest row that exists.
void CListBox::MoveHighlight(int index) {
  if (rows_.empty()) return;
  SetHighlight(std::clamp(index, 0, RowCount() - 1), true);
  StopGliding();
  if (const std::optional<Edge> edge = EdgePassedBy(highlight_index_)) {
    ScrollChildIntoView(rows_view_, Row(highlight_index_).GetView(), scroller_.GetView(), 0,
                        Axis::Vertical, *edge);
  }
}

std::optional<Edge> CListBox::EdgePassedBy(int index) const {
  if (!IsRow(index)) return std::nullopt;
  const gfx::Rect row = Row(index).GetView().GetBounds();
  const gfx::Rect sight = scroller_.GetView().GetBounds();
  if (row.top < sight.top) return Edge::Leading;
  return row.bottom > sight.bottom ? std::optional(Edge::Trailing) : std::nullopt;
}

// The first row out of sight begins the next page, and the highlight goes to that page's far end.
void CListBox::TurnPage(int direction) {
  const Edge edge = direction < 0 ? Edge::Leading : Edge::Trailing;
  for (int index = highlight_index_; IsRow(index); index += direction) {
    if (EdgePassedBy(index) == edge) return MoveHighlight(index + direction * (VisibleRows() - 1));
  }
}

// ---- Events

bool CListBox::OnKey(KeyAction action) {
  if (GetState() == WidgetState::Disabled) return CWidget::OnKey(action);
  switch (action) {
    case KeyAction::Up: MoveHighlight(highlight_index_ - 1); break;
    case KeyAction::Down: MoveHighlight(highlight_index_ + 1); break;
    case KeyAction::Home: MoveHighlight(0); break;
    case KeyAction::End: MoveHighlight(RowCount() - 1); break;
    case KeyAction::PageUp: TurnPage(-1); break;
    case KeyAction::PageDown: TurnPage(1); break;
    case KeyAction::Plus: ChooseNeighbour(1); break;
    case KeyAction::Minus: ChooseNeighbour(-1); break;
    case KeyAction::Enter:
      if (!rows_.empty()) OnRowClicked(highlight_index_);
      break;
    case KeyAction::Escape:
      ReportCancel();
      HighlightSelection();
      break;
    case KeyAction::Tab: return CWidget::OnKey(action);
    default: return false;
  }
  return true;
}

// Also in a list that is not focusable, as that of a closed combo box.
void CListBox::ChooseNeighbour(int direction) {
  if (rows_.empty()) return;
  selected_index_ = (highlight_index_ + direction + RowCount()) % RowCount();
  HighlightSelection();
  Choose(selected_index_);
}

void CListBox::OnRowClicked(int index) {
  if (GetView().IsFocusable()) Choose(index);
}

void CListBox::Choose(int index) {
  ReportUnchecked(ItemAction::Activate, static_cast<uint64_t>(index));
}

void CListBox::ReportCancel() {
  if (GetView().IsFocusable()) ReportUnchecked(ItemAction::Cancel);
}

// A release on a row reaches the list as one outside it, because the row is another view.
void CListBox::OnReleaseOutside(const PointerEvent& event) {
  const bool is_inside = event.hit != nullptr && GetView().IsAncestorOf(*event.hit);
  if (cancel_on_outside_release_ && !is_inside) ReportCancel();
}

void CListBox::OnFocusGained() {
  CWidget::OnFocusGained();
  RefreshLook();
  MoveHighlight(highlight_index_);
}

void CListBox::OnFocusLost() {
  CWidget::OnFocusLost();
  RefreshLook();
  SetHighlight(highlight_index_, false);
}

void CListBox::OnMovedX() {
  scroller_.GetView().SetX(GetContentView().GetX() + kRowsIndent);
  rows_view_.SetX(GetContentView().GetX() + kRowsIndent);
}

void CListBox::OnMovedY() {
  rows_view_.SetY(GetContentView().GetY());
  scroller_.GetView().SetY(GetContentView().GetY() + GetDecoration().inset);
}

void CListBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  scroller_.GetView().SetWidth(RowWidth());
  const LayoutBatch batch(rows_view_);
  rows_view_.SetWidth(RowWidth());
  for (CClickLabel* row : rows_) SizeRow(*row);
}

void CListBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  const int height = GetContentView().GetHeight();
  scroller_.GetView().SetHeight(height - 2 * GetDecoration().inset);
}

}  // namespace vorq::gui
