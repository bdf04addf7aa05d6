#include "screens/advanced/monitor_panel.h"

#include <algorithm>
#include <array>

#include "engine/hii_strings.h"

#include "screens/advanced/advanced_page.h"
#include "screens/board/board_values.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/advanced.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;

enum class Id { Icon, Title, Rule, GroupTitle, Caption, Value };

struct Cell {
  StringId caption;
  BoardValue value_id;
};

constexpr Cell kCpuCells[] = {{strings::kCpuFrequency, BoardValue::CpuClock},
                              {strings::kCpuTemperature, BoardValue::CpuTemperature},
                              {strings::kApuFrequency, BoardValue::ReferenceClock},
                              {strings::kCpuRatio, BoardValue::CoreRatio},
                              {strings::kCoreVoltage, BoardValue::CoreVoltage}};
constexpr Cell kMemoryCells[] = {{strings::kMemoryFrequency, BoardValue::MemoryClock},
                                 {strings::kMemoryVoltage, BoardValue::MemoryVoltage},
                                 {strings::kMemoryCapacity, BoardValue::MemorySize}};
constexpr Cell kVoltageCells[] = {{strings::kRail12V, BoardValue::Rail12V},
                                  {strings::kRail5V, BoardValue::Rail5V},
                                  {strings::kRail3V3, BoardValue::Rail3V3}};

struct Group {
  StringId title;
  std::span<const Cell> cells;
};

constexpr Group kGroups[] = {{strings::kCpuGroup, kCpuCells},
                             {strings::kMemoryGroup, kMemoryCells},
                             {strings::kVoltageGroup, kVoltageCells}};

constexpr BoardValue kReadingOrder[] = {
    BoardValue::CpuClock,      BoardValue::CpuTemperature, BoardValue::ReferenceClock,
    BoardValue::CoreVoltage,   BoardValue::CoreRatio,      BoardValue::MemoryClock,
    BoardValue::MemoryVoltage, BoardValue::MemorySize,     BoardValue::Rail12V,
    BoardValue::Rail5V,        BoardValue::Rail3V3};

constexpr int kTicksPerSecond = 10;
constexpr int kLeft = 12;
constexpr int kCellWidth = 78;
constexpr int kColumnGap = 4;
constexpr int kCaptionHeight = 18;
constexpr int kLinePitch = 48;
constexpr int kFirstGroupTop = 45;
constexpr int kGroupTitleHeight = 48;
constexpr int kGroupGap = 8;

constexpr LayoutRow kLayout[] = {
    {Id::Icon, {PictureBox(kLeft, 18, 20, 20), {ImageId, pictures::kMonitor}}},
    {Id::Title,
     {Box(kLeft + 26, 10, 140, 36),
      theme::kBodyText,
      {FontFile, gui::kMediumFont},
      theme::kMiddle}},
    {Id::Rule, {{X, kLeft}, Sized(2 * kCellWidth, 1), {BackgroundColor, theme::kRule}}},
    {Id::GroupTitle,
     {{X, kLeft}, Sized(2 * kCellWidth, kGroupTitleHeight), theme::kHeadingText, theme::kMiddle}},
    {Id::Caption, {{Height, kCaptionHeight}, theme::kCaptionText, {FontSize, 12}}},
    {Id::Value, {{Height, 22}, theme::kBodyText}},
};

struct Monitor {
  std::array<std::optional<String>, std::size(kReadingOrder)> latest;
  std::array<std::optional<String>, std::size(kReadingOrder)> shown;
  size_t position = 0;
};

String ShownText(const Monitor& monitor, BoardValue value_id) {
  const auto* place = std::find(std::begin(kReadingOrder), std::end(kReadingOrder), value_id);
  const std::optional<String>& text = monitor.shown[static_cast<size_t>(place - kReadingOrder)];
  return text ? *text : engine::GetOwnString(strings::kNotAvailable);
}

PageItemNode& Append(PageItemNode& column, Id id, gui::WidgetType type, StringId text,
                     std::initializer_list<Style> place) {
  PageItemNode& node = AppendChildItem(column, id, type, text);
  ApplyLayoutTable(node, kLayout);
  AddStyles(node, place);
  return node;
}

// Two cells to a line; an odd last one has its line to itself. Answers where the group ends.
int AppendGroup(Session& session, PageItemNode& column, const Group& group, int top) {
  Append(column, Id::Rule, StateImage, kNoString, {{Y, top}});
  Append(column, Id::GroupTitle, Label, group.title, {{Y, top}});
  int y = top + kGroupTitleHeight;
  for (size_t index = 0; index < group.cells.size(); ++index) {
    const Cell& cell = group.cells[index];
    const bool is_second = index % 2 != 0;
    const bool is_last = index + 1 == group.cells.size();
    const int x = is_second ? kLeft + kCellWidth + kColumnGap : kLeft;
    const int width = is_last && !is_second ? 2 * kCellWidth : kCellWidth;
    Append(column, Id::Caption, Label, cell.caption, {At(x, y), {Width, width}});
    Append(column, Id::Value, Label, kNoString, {At(x, y + kCaptionHeight), {Width, width}})
        .Own()
        .value = [&session, value_id = cell.value_id] {
      return ShownText(session.Part<Monitor>(), value_id);
    };
    if (is_second || is_last) y += kLinePitch;
  }
  return y + kGroupGap;
}

void RotateSystemInfoLine(Session& session, Monitor& monitor, PageItemNode& column) {
  if (!IsCurrentPage(session, AdvancedModePage(session)) || IsPointerBusy()) return;
  if (monitor.position == std::size(kReadingOrder)) {
    monitor.position = 0;
    monitor.shown = monitor.latest;
    UpdateItemTree(session, column);
  }
  const size_t position = monitor.position++;
  if (std::optional<BoardReading> reading = FormatBoardValue(kReadingOrder[position])) {
    monitor.latest[position] = std::move(reading->text);
  }
}

}  // namespace

void BuildAdvancedMonitorPanel(Session& session, PageItemNode& column) {
  Append(column, Id::Icon, StateImage, kNoString, {});
  Append(column, Id::Title, Label, strings::kHardwareMonitor, {});
  int top = kFirstGroupTop;
  for (const Group& group : kGroups) top = AppendGroup(session, column, group, top);
  AddStyles(column, {{RefreshPeriod, kTicksPerSecond}});
  column.Own().on_refresh = [&session, &column] {
    RotateSystemInfoLine(session, session.Part<Monitor>(), column);
  };
}

}  // namespace vorq::screens
