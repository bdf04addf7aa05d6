#include "screens/advanced/form_layout.h"

#include "contracts/setup_variable.h"
#include "screens/advanced/advanced_layout.h"
#include "screens/model/restyle.h"
#include "screens/rows/control_rows.h"
#include "screens/theme.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;

// A row is an indent, the prompt, a gap and the value. A link's arrow takes the indent's place.
constexpr int kRowWidth = 796;
constexpr int kIndent = 20;
constexpr int kPromptWidth = 440;
constexpr int kGap = 8;
constexpr int kValueWidth = 320;
constexpr int kWholeWidth = kPromptWidth + kGap + kValueWidth;
constexpr int kTablePromptWidth = 200;
constexpr int kTimingWidth = 48;
constexpr int kVoltageWidth = 2 * kTimingWidth + kGap;
constexpr int kLineHeight = 36;
constexpr int kTextLineHeight = 28;

constexpr Style kRow[] = {
    Sized(kRowWidth, kLineHeight + 4),
    {AutoHeight, true},
    {MarginX, kIndent},
    {MarginY, 2},
    {GapX, kGap},
    {BackgroundFocused, theme::kFocusedRow},
    {BackgroundHover, theme::kPanel},
};
constexpr Style kLinkRow[] = {kRow, {MarginX, 0}, {GapX, 0}};

constexpr Style kText[] = {
    theme::kBodyText,   theme::kMiddle,           {FontSize, theme::kFieldSize},
    {AutoHeight, true}, {MinHeight, kLineHeight}, Sized(kPromptWidth, kLineHeight),
};
constexpr Style kInformation[] = {kText, {MinHeight, kTextLineHeight}};

constexpr Style kLiveValue[] = {
    kText, {ForegroundColor, theme::kChart}, {LabelHAlign, theme::Align::End}};

constexpr Style kButton[] = {
    Sized(kPromptWidth, kLineHeight),
    theme::kBodyText,
    theme::kMiddle,
    {FontSize, theme::kFieldSize},
    {ForegroundHover, theme::kAccent},
    {ForegroundFocused, theme::kText},
    {ForegroundHoverFocused, theme::kText},
};

constexpr Style kField[] = {Sized(kValueWidth, kLineHeight)};

constexpr Style kPicker[] = {
    kText,
    {Width, 240},
    {LabelX, 3},
    {ForegroundHover, theme::kAccent},
    {ForegroundFocused, theme::kAccent},
    {MarginX, 10},
    {MarginY, 10},
    {GapX, 10},
    {GapY, 10},
    {PickerFieldWidth, 60},
    {PickerFieldHeight, 30},
    {PickerUpId, pictures::kStepUp},
    {PickerUpIdHover, pictures::kStepUpActive},
    {PickerUpIdFocused, pictures::kStepUpActive},
    {PickerDownId, pictures::kStepDown},
    {PickerDownIdHover, pictures::kStepDownActive},
    {PickerDownIdFocused, pictures::kStepDownActive},
    {PickerSetId, pictures::kPickerButton},
    {PickerSetIdHover, pictures::kPickerButtonActive},
    {PickerSetIdFocused, pictures::kPickerButtonActive},
    {PickerCancelId, pictures::kPickerButton},
    {PickerCancelIdHover, pictures::kPickerButtonActive},
    {PickerCancelIdFocused, pictures::kPickerButtonActive},
};

constexpr LayoutRow kLayout[] = {
    {RowRole::FormPage, {Sized(kFormAreaSize.width, kFormAreaSize.height)}},
    {RowRole::FormBody, {Box(24, 8, kRowWidth + 17, kFormAreaSize.height - 8)}},

    {FormPathPart::Row, {kLinkRow}},
    {FormPathPart::Icon, {Sized(kIndent, kLineHeight), {ImageId, pictures::kBackArrow}}},
    {FormPathPart::Button, {kButton, {Width, kWholeWidth}, {FontFile, gui::kMediumFont}}},

    {RowRole::Row, {kRow}},
    {RowRole::TextRow, {kRow, {MarginY, 0}, {BackgroundFocused, 0}, {BackgroundHover, 0}}},
    {RowRole::DateTimeRow, {kRow, {MarginY, 4}}},
    {RowRole::LinkRow, {kLinkRow}},

    {RowRole::LinkArrow, {Sized(kIndent, kLineHeight), {ImageId, pictures::kLinkArrow}}},
    {RowRole::Prompt, {kText}},
    {RowRole::ButtonPrompt, {kButton}},
    {RowRole::SubtitlePrompt, {kText, theme::kHeadingText, {Width, kWholeWidth}}},
    {RowRole::TextPrompt, {kInformation, {ForegroundColor, theme::kSoftText}}},
    {RowRole::CheckboxPrompt, {kText}},
    {RowRole::OneOfPrompt, {kText}},
    {RowRole::Separator, {Sized(kWholeWidth, 16), {ForegroundColor, theme::kRule}}},

    {RowRole::LiveTiming, {kLiveValue, {Width, kTimingWidth}}},
    {RowRole::LiveVoltage, {kLiveValue, {Width, kVoltageWidth}}},

    {RowRole::TextValue, {kInformation, {Width, kValueWidth}, {InsetX, 3}}},
    {RowRole::DateValue, {kPicker}},
    {RowRole::TimeValue, {kPicker}},
    {RowRole::OneOfValue, {kField, theme::kComboBox}},
    {RowRole::CheckboxValue,
     {theme::kSwitch,
      {InsetX, 3},
      {InsetY, 6},
      {SwitchOnId, pictures::kSwitchOnActive},
      {SwitchOffIdFocused, pictures::kSwitchOff}}},
    {RowRole::EditValue, {kField, theme::kEditBox, {AutoCommit, true}}},
};

constexpr LayoutRow kTableLayout[] = {
    {RowRole::SubtitlePrompt, {{FontSize, theme::kSmallSize}}},
    {RowRole::TextPrompt, {{FontSize, theme::kSmallSize}, {Width, kTablePromptWidth}}},
    {RowRole::TextValue,
     {{FontSize, theme::kSmallSize}, {Width, kWholeWidth - kGap - kTablePromptWidth}}},
};

bool IsAbsentText(const PageItemNode& value) {
  if (value.id != RowRole::TextValue) return false;
  const gui::Value shown = value.Record().GetItemValueText();
  const auto* text = std::get_if<String>(&shown);
  return text == nullptr || text->empty();
}

// A prompt with nothing beside it has the whole row, and a picker's is as low as the picker.
void FitPromptToValue(PageItemNode& row) {
  if (row.children.empty()) return;
  if (row.id == RowRole::DateTimeRow) return AddStyles(*row.children.front(), {{MinHeight, 0}});
  PageItemNode& last = *row.children.back();
  if (last.id == RowRole::ButtonPrompt) return AddStyles(last, {{Width, kWholeWidth}});
  if (row.children.size() == 2 && IsAbsentText(last)) {
    AddStyles(*row.children.front(), {{Width, kWholeWidth}});
  }
}

// The two timings take as much of the prompt's room as one voltage does.
void NarrowPromptForLiveColumns(PageItemNode& row) {
  if (FindItemNode(row, RowRole::LiveTiming) != nullptr ||
      FindItemNode(row, RowRole::LiveVoltage) != nullptr) {
    AddStyles(*row.children.front(), {{Width, kPromptWidth - kGap - kVoltageWidth}});
  }
}

}  // namespace

void LayOutFormPage(PageItemNode& form_page, uint16_t form_id) {
  ApplyLayoutTable(form_page, kLayout);
  if (form_id == kTableFormId) AddLayoutTable(form_page, kTableLayout);  // A narrow first column.
  for (const NodeRef& row : form_page[RowRole::FormBody].children) {
    FitPromptToValue(*row);
    NarrowPromptForLiveColumns(*row);
  }
}

}  // namespace vorq::screens
