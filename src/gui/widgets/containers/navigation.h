// How containers move the focus among their children.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/core/view.h"

namespace vorq::gui {

enum class Direction : uint8_t { Backward, Forward };

// Left and Up go backward, Right and Down forward.
std::optional<Direction> DirectionOf(KeyAction action);

// The first focusable view before or after the container's focus proxy. Without a proxy the search
// starts before the first child of `content`.
CView* FindBesideProxy(const CView& container, const CView& content, Direction direction);
// The first focusable view in `content`, or backward the last one: where a search wraps round to.
CView* FindFromEnd(const CView& content, Direction direction);

// These answer whether there was a view to focus.
bool MoveFocusTo(CView* target);
bool CycleFocus(const CView& container, const CView& content, Direction direction);

// A container's part in NotifyCode::RestoreChildOrder: it goes back to its place among its
// siblings, and the containers above do the same.
void RestorePlaceInParent(CView& container);

}  // namespace vorq::gui
