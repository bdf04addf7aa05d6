#include "post/text/tui_static_text.h"

#include "engine/engine.h"
#include "engine/forms/conditions.h"
#include "post/screen/text_layout.h"
#include "post/screen/text_screen.h"

namespace vorq::post {

void TuiStaticText::SetText(StringView text) {
  text_ = text;
  scroll_top_ = 0;
}

void TuiStaticText::FollowControl(engine::Engine& engine, engine::ControlRef control) {
  engine_ = &engine;
  control_ = std::move(control);
  tick_countdown_ = control_ ? control_->refresh_interval() : 0;
}

int TuiStaticText::GetControlHeight(int width) const {
  return static_cast<int>(WrapTextToWidth(text_, width).size());
}

void TuiStaticText::Draw() {
  using enum engine::ConditionResult;
  const auto condition = control_ ? engine::EvaluateControlCondition(*engine_, *control_) : None;
  if (condition != None && condition != GrayOut) return;
  const TextAttribute attribute = condition == GrayOut ? WithForeground(EFI_DARKGRAY) : colours();

  FillTextRectangle(screen(), area(), attribute);
  const std::vector<String> lines = WrapTextToWidth(text_, area().width);
  const int shown = std::min(static_cast<int>(lines.size()) - scroll_top_, area().height);
  for (int i = 0; i < shown; ++i) {
    PrintTextAligned(screen(), area().column, area().column + area().width, area().row + i,
                     alignment_, lines[scroll_top_ + i], attribute);
  }
  screen().MarkRowsDirty(area().row, area().last_row());
}

bool TuiStaticText::HandleAction(const TuiAction& action) {
  if (!is_help_frame_) return false;
  if (const auto* ticks = std::get_if<TuiTicks>(&action)) return CountDown(ticks->count);
  switch (TranslateAction(action, area())) {
    case KeyAction::LetterK: return ScrollBy(-1);
    case KeyAction::LetterM: return ScrollBy(1);
    default: return false;
  }
}

bool TuiStaticText::ScrollBy(int lines) {
  const int last_top = std::max(GetControlHeight(area().width) - area().height, 0);
  const int top = std::clamp(scroll_top_ + lines, 0, last_top);
  return std::exchange(scroll_top_, top) != top;
}

bool TuiStaticText::CountDown(uint32_t ticks) {
  if (tick_countdown_ == 0) return false;
  const bool is_due = ticks >= tick_countdown_;
  tick_countdown_ = is_due ? control_->refresh_interval() : tick_countdown_ - ticks;
  return is_due;
}

}  // namespace vorq::post
