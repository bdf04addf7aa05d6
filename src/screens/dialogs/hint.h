// The small text that appears at the pointer while it rests on a button with ReportHover.
#pragma once

#include <cstdint>
#include <functional>

#include "base/text.h"

namespace vorq::screens {

// What becomes of a hint that would reach the edge of the screen.
enum class HintAtEdge : uint8_t { MoveInside, LeaveOut };

void ShowHint(StringId text, HintAtEdge at_edge = HintAtEdge::MoveInside);
void HideHint();

// Both, as an item's `on_hover`.
std::function<void(bool entered)> HintOnHover(StringId text,
                                              HintAtEdge at_edge = HintAtEdge::MoveInside);

}  // namespace vorq::screens
