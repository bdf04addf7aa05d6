#pragma once

#include <cstdint>
#include <optional>

#include "base/guid.h"
#include "gfx/color.h"

namespace vorq::gui {

enum class VerticalAlign : uint8_t { Top = 0, Centre = 1, Bottom = 2 };
enum class HorizontalAlign : uint8_t { Left = 0, Centre = 1, Right = 2 };

// How a text element sets its text. The colour is its view's foreground colour.
struct TextStyle {
  int font_size = 18;
  std::optional<EFI_GUID> font_file{};
  VerticalAlign vertical_align = VerticalAlign::Centre;
  HorizontalAlign horizontal_align = HorizontalAlign::Left;
  bool multi_line = true;
  bool word_wrap = true;  // Else lines are cut at the character that reaches the edge.

  // The line height is font_size * line_scale + line_gap.
  float line_scale = 1;
  float line_gap = 4;

  // The text box is the view less the insets on both sides, moved right by `extra_left` and made
  // narrower by `width_reduction`.
  int inset_x = 0;
  int inset_y = 0;
  int extra_left = 0;
  int width_reduction = 0;

  int blur_radius = 0;  // In the view's text blur style.
  // While the view draws a shadow: the room kept for it on every side, and its colour.
  int shadow_pad = 4;
  gfx::Color shadow_color = gfx::kBlack;

  std::optional<size_t> caret{};  // The number of units before it.
};

}  // namespace vorq::gui
