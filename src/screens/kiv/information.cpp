#include "screens/kiv/information.h"

#include "contracts/setup_variable.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "screens/board/board_values.h"
#include "screens/board/sata_lines.h"
#include "screens/board/text_colours.h"
#include "screens/kiv/kiv_layout.h"
#include "strings/kiv.h"

namespace vorq::screens {
namespace {

using Id = KivId;

String TextOf(engine::VariableCache& cache, BoardValue value) {
  return FormatBoardValue(cache, value).value_or(BoardReading{String(kAbsent)}).text;
}

void Show(PageItemNode& line, String text) {
  line.Own().value = [text = std::move(text)] { return text; };
}

void ShowLabelled(engine::VariableCache& cache, PageItemNode& line, StringId label,
                  BoardValue value) {
  line.Own().value = [label, text = TextOf(cache, value)] {
    return Format(u"%s%s%s%s", kGreyText, engine::GetOwnString(label), kWhiteText, text);
  };
}

void AppendLine(PageItemNode& list, Id id, String text) {
  PageItemNode& line = AppendChildItem(list, id, gui::WidgetType::Label);
  Show(line, std::move(text));
  ApplyLayoutTable(line);
}

bool IsSataDisabled(engine::VariableCache& cache) {
  const ByteView setup = cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  return ReadAt<uint8_t>(setup, SetupVariable::kSataDisabled).ValueOr(0) == 1;
}

}  // namespace

void FillKivInformation(engine::VariableCache& cache, PageItemNode& page,
                        uefi::Hardware& hardware) {
  Show(page[Id::ModelLine], TextOf(cache, BoardValue::ModelAndVersion));
  Show(page[Id::CpuName], TextOf(cache, BoardValue::CpuName));
  ShowLabelled(cache, page[Id::SpeedLine], strings::kKivSpeed, BoardValue::CpuClock);
  ShowLabelled(cache, page[Id::MemoryLine], strings::kKivMemory, BoardValue::MemorySummary);
  for (uint32_t slot = 0; slot < kDimmLines; ++slot) {
    AppendLine(page[Id::DimmLines], Id::DimmLine, FormatDimmLine(slot));
  }
  Show(page[Id::FullSpeedMark], u"100%");
  Show(page[Id::StandstillMark], u"0%");
  Show(page[Id::ColdMark], u"0°C");
  Show(page[Id::HotMark], u"100°C");
  if (IsSataDisabled(cache)) return;
  for (const String& line : BuildSataLines(hardware))
    AppendLine(page[Id::SataLines], Id::SataLine, line);
}

}  // namespace vorq::screens
