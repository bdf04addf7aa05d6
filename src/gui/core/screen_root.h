#pragma once

#include <cstdint>

#include "gui/core/view_handler.h"

namespace vorq::gui {

class CHintBox;

// The values are the pictures' ids in the setup image package.
enum class CursorShape : uint16_t { Arrow = 2560, Hand = 2561 };

// The handler of the page layer, the view under which all pages hang. The hint box and the mouse
// cursor lie beside that layer, so they are drawn above the pages and are never hit.
class CScreenRoot final : public CViewHandler {
 public:
  explicit CScreenRoot(CView& root);

  CHintBox& GetHintBox() const { return hint_box_; }
  // Its position is the pointer's.
  CView& GetCursorView() const { return cursor_; }
  void SetCursorShape(CursorShape shape);

 private:
  CHintBox& hint_box_;
  CView& cursor_;
  CursorShape cursor_shape_ = CursorShape::Arrow;
};

}  // namespace vorq::gui
