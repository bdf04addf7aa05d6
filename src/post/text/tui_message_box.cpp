#include "post/text/tui_message_box.h"

#include <array>

#include "base/format.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/post.h"
#include "post/screen/post_display.h"
#include "post/screen/text_layout.h"
#include "strings/post_screen.h"

namespace vorq::post {
namespace {

constexpr uint8_t kLayoutMask = 0x0F;
constexpr int kAlignmentShift = 4;
constexpr uint8_t kEscapeAnswer = 1;
constexpr int kFull = 100;

constexpr int kMaxWidth = 45;
constexpr int kMaxLabelCells = 10;
constexpr int kPadding = 4;  // The frame and a blank cell inside it, each way.
constexpr int kLegendPadding = 8;
constexpr int kButtonRows = 2;  // The divider and the buttons.

TextAttribute ColoursOf(uint8_t style) {
  constexpr std::array<TextAttribute, 8> kColours = {0x1F, 0x71, 0x1F, 0x2F,
                                                     0x4F, 0x4F, 0x7F, 0x7F};
  return style < kColours.size() ? kColours[style] : kWhiteOnBlue;
}

TextAlignment AlignmentOf(PostBoxType type) {
  const auto alignment = static_cast<TextAlignment>(static_cast<uint8_t>(type) >> kAlignmentShift);
  return alignment <= TextAlignment::Right ? alignment : TextAlignment::Centre;
}

// The row of buttons ends at the first string that is missing.
std::vector<String> ReadLabels(std::span<const uint16_t> ids, int max_cells) {
  std::vector<String> labels;
  for (const uint16_t id : ids) {
    const auto label = engine::GetHiiString(engine::kOwnPackage, id);
    if (!label) break;
    labels.emplace_back(CutToCells(*label, max_cells));
  }
  return labels;
}

std::vector<String> LabelsOf(const MessageBoxContent& content) {
  using Ids = std::vector<uint16_t>;
  switch (LayoutOf(content.type)) {
    case ButtonLayout::None:
    case ButtonLayout::Progress: return {};
    case ButtonLayout::OkCancel:
      return ReadLabels(Ids{strings::kBoxOk, strings::kBoxCancel}, kMaxLabelCells);
    case ButtonLayout::YesNo:
      return ReadLabels(Ids{strings::kBoxYes, strings::kBoxNo}, kMaxLabelCells);
    case ButtonLayout::Custom: return ReadLabels(content.label_ids, kMaxWidth);
    default: return ReadLabels(Ids{strings::kBoxOk}, kMaxLabelCells);
  }
}

int LastChoiceOf(const MessageBoxContent& content) {
  const ButtonLayout layout = LayoutOf(content.type);
  if (layout == ButtonLayout::Ok) return 0;
  if (layout == ButtonLayout::Custom) {
    return std::max(static_cast<int>(content.label_ids.size()) - 1, 0);
  }
  return 1;
}

// Every block stands for the same whole number of percent, so the bar is as long as the largest
// divisor of about 100 that fits. Only 100% fills the row.
int ProgressBlocks(int percent, int cells) {
  if (percent == kFull) return cells;
  int length = cells;
  while (kFull % length != 0 && (kFull - 1) % length != 0 && (kFull - 2) % length != 0) --length;
  const int percent_per_block = kFull / length;
  return std::min((percent + percent_per_block - 1) / percent_per_block, cells);
}

}  // namespace

ButtonLayout LayoutOf(PostBoxType type) {
  return static_cast<ButtonLayout>(static_cast<uint8_t>(type) & kLayoutMask);
}

TuiMessageBox::TuiMessageBox(Post& post, const MessageBoxContent& content)
    : TuiPopup(post.text_screen(), Layout::TitleInBorder, ColoursOf(content.style)),
      layout_(LayoutOf(content.type)),
      labels_(LabelsOf(content)),
      last_choice_(LastChoiceOf(content)),
      body_(post.text_screen(), content.message, AlignmentOf(content.type), colours()),
      post_(post) {
  SetTitle(content.title);
  SetLegend(content.legend);

  const int width = ChooseWidth(content.message);
  const int other_rows = kPadding + (layout_ == ButtonLayout::None ? 0 : kButtonRows);
  const int lines = std::min(body_.GetControlHeight(width - kFrameCells),
                             std::max(screen().grid.rows - 1 - other_rows, 0));
  SetDimensions(width, lines + other_rows);
  body_.SetDimensions(width - kFrameCells, lines + 1);

  if (post.status == PostStatus::GraphicalSession) covered_ = screen().SaveTextScreen();
  if (post.status == PostStatus::Booting) {
    post.display().ClearGraphicsScreen();
    screen().ResetTextScreen();
  }
}

TuiMessageBox::~TuiMessageBox() {
  if (covered_ && post_.status == PostStatus::GraphicalSession)
    screen().RestoreTextScreen(*covered_);
}

int TuiMessageBox::ChooseWidth(StringView message) const {
  int width = std::max(MeasureLongestLine(message), WidthInCells(title())) + kPadding;
  if (WidthInCells(legend()) > width) width = WidthInCells(legend()) + kLegendPadding;
  while (width < kMaxWidth && !LabelsFit(width)) ++width;
  return std::min(width, kMaxWidth);
}

// Counted from the box's left edge.
int TuiMessageBox::LabelColumn(int index, int box_width) const {
  if (layout_ == ButtonLayout::Custom) {
    const int slot = box_width / (last_choice_ + 1);
    return slot * index + std::max(slot - WidthInCells(labels_[index]), 0) / 2;
  }
  if (layout_ == ButtonLayout::OkCancel || layout_ == ButtonLayout::YesNo) {
    return (index + 1) * (box_width / 3) - 2;
  }
  return box_width / 2;
}

// Whether the labels stay clear of each other and of the frame.
bool TuiMessageBox::LabelsFit(int box_width) const {
  int first_free = 1;
  for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
    const int column = LabelColumn(i, box_width);
    if (column < first_free) return false;
    first_free = column + WidthInCells(labels_[i]) + 1;
  }
  return first_free <= box_width;
}

void TuiMessageBox::SetPercent(uint64_t percent) {
  percent_ = static_cast<int>(std::min<uint64_t>(percent, kFull));
}

void TuiMessageBox::Draw() {
  TuiPopup::Draw();
  body_.SetPosition({area().column + 1, area().row + 2});
  body_.Draw();

  if (layout_ == ButtonLayout::None) {
    return DrawCaption(Ellipsize(legend(), area().width - kFrameCells), area().last_row());
  }
  DrawTextBoxDivider(screen(), {area().column, area().last_row() - kButtonRows}, area().width);
  if (layout_ == ButtonLayout::Progress) return DrawProgress();
  DrawButtons();
}

void TuiMessageBox::DrawButtons() const {
  const bool custom = layout_ == ButtonLayout::Custom;
  const int max_cells = custom ? area().width / (last_choice_ + 1) : kMaxLabelCells;
  for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
    const bool highlighted = i == selected_ || (!custom && labels_.size() == 1);
    PrintTextAt(screen(), {area().column + LabelColumn(i, area().width), area().last_row() - 1},
                CutToCells(labels_[i], max_cells), highlighted ? kWhiteOnBlack : colours());
  }
}

void TuiMessageBox::DrawProgress() const {
  const String bar(ProgressBlocks(percent_, area().width - kFrameCells), BLOCKELEMENT_FULL_BLOCK);
  PrintTextAt(screen(), {area().column + 1, area().last_row() - 1}, bar, WithForeground(EFI_CYAN));
  PrintCentred(Format(u"%d", percent_) + u'%', area().last_row() - kButtonRows);
  PrintCentred(Ellipsize(legend(), area().width - kFrameCells), area().last_row());
}

void TuiMessageBox::PrintCentred(StringView text, int row) const {
  PrintTextAt(screen(), {area().column + area().width / 2 - WidthInCells(text) / 2, row}, text,
              colours());
}

std::optional<uint8_t> TuiMessageBox::HandleKey(const KeyCodeRecord& key) {
  switch (engine::TranslateKeyToAction(key)) {
    case KeyAction::Left: selected_ = std::max(selected_ - 1, 0); break;
    case KeyAction::Right: selected_ = std::min(selected_ + 1, last_choice_); break;
    case KeyAction::Enter:
      if (layout_ != ButtonLayout::None) return selected_;
      break;
    case KeyAction::Escape: return kEscapeAnswer;
    default: break;
  }
  return std::nullopt;
}

}  // namespace vorq::post
