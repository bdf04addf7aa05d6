#pragma once

#include "base/text.h"
#include "engine/forms/records.h"
#include "post/screen/text_drawing.h"
#include "post/text/tui_action.h"
#include "post/text/tui_control.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::post {

// Text wrapped to the control's width. Lines beyond its height are not shown, except that a help
// frame scrolls to them.
class TuiStaticText : public TuiControl {
 public:
  TuiStaticText(TextScreen& screen, StringView text, TextAlignment alignment, TextAttribute colours)
      : TuiControl(screen, colours), text_(text), alignment_(alignment) {}

  void SetText(StringView text);
  // The text is then grey while that control is greyed out, and not drawn while any other of its
  // conditions holds.
  void FollowControl(engine::Engine& engine, engine::ControlRef control);
  void MakeHelpFrame() { is_help_frame_ = true; }
  // The rows that the whole text needs at a width.
  int GetControlHeight(int width) const;

  void Draw() override;
  // Whether the text is to be drawn again. Only a help frame takes actions: K and M scroll it, and
  // ticks count its control's refresh interval down.
  bool HandleAction(const TuiAction& action);

 private:
  bool ScrollBy(int lines);
  bool CountDown(uint32_t ticks);

  String text_;
  TextAlignment alignment_;
  engine::Engine* engine_ = nullptr;  // Set with the control.
  engine::ControlRef control_;
  bool is_help_frame_ = false;
  int scroll_top_ = 0;
  uint32_t tick_countdown_ = 0;  // 0 without a refresh interval.
};

}  // namespace vorq::post
