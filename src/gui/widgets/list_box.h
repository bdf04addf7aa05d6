#pragma once

#include <span>
#include <vector>

#include "gui/widgets/widget.h"

namespace vorq::gui {

class CClickLabel;
class CScrollView;

// The options of an OptionListDescriptor as scrolling rows, ten at a time. A chosen row is reported
// as Activate with its index. Escape
// reports Cancel.
class CListBox final : public CWidget {
 public:
  static constexpr int kMaxVisibleRows = 10;

  explicit CListBox(CView& parent);

  std::span<CClickLabel* const> GetRows() const { return rows_; }
  int GetSelectedIndex() const { return selected_index_; }
  int GetHighlightIndex() const { return highlight_index_; }
  // Puts the highlight on the selected row, and that row in sight.
  void HighlightSelection();

  CView* GetContent() override { return &rows_view_; }
  void ApplyAttributes(AttrList attributes) override;
  // Takes one of the AttrTag::List... and AttrTag::Row... colours, and ignores any other record.
  void ApplyRowColor(const AttrRecord& record);
  // Builds the rows. The display format must be OptionList by then.
  void SetDescriptor(Descriptor descriptor) override;
  // The index of the selected option.
  void SetValue(Value value) override;

  void OnReleaseOutside(const PointerEvent& event) override;
  void OnClick(const PointerEvent& /*event*/) override {}
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnMovedX() override;
  void OnMovedY() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int VisibleRows() const;
  bool IsRow(int index) const { return index >= 0 && index < RowCount(); }
  CClickLabel& Row(int index) const { return *rows_[static_cast<size_t>(index)]; }
  int RowWidth() const;

  void SetRowCount(size_t count);
  void FillRow(CClickLabel& row, StringView option);
  void SizeRow(CClickLabel& row) const;
  void FitHeight();
  // Whether the rows are more than the list shows at once, so that its thumb is drawn.
  bool Scrolls() const;

  void SetHighlight(int index, bool lit);
  void StopGliding();
  void MoveHighlight(int index);
  std::optional<Edge> EdgePassedBy(int index) const;
  void TurnPage(int direction);
  void ChooseNeighbour(int direction);
  void OnRowClicked(int index);
  void Choose(int index);
  void ReportCancel();

  CScrollView& scroller_;
  CView& rows_view_;
  std::vector<CClickLabel*> rows_;
  LookTable row_looks_;  // Where a colour is not set here, the rows take the list's own.
  int selected_index_ = 0;
  int highlight_index_ = 0;  // Always a row, if there is any.
  int given_height_ = 0;
  int row_height_ = 0;     // The least.
  int thumb_room_ = 0;     // Kept free at the right of each row's text.
  bool fits_rows_ = true;  // Otherwise the list keeps its height.
  bool cancel_on_outside_release_ = false;
};

}  // namespace vorq::gui
