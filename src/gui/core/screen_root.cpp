#include "gui/core/screen_root.h"

#include "gui/core/hint_box.h"

namespace vorq::gui {
namespace {

constexpr int kCursorSize = 32;

ImageRef PictureOf(CursorShape shape) { return {.id = std::to_underlying(shape)}; }

CView& CreateMouseCursor(CView& parent) {
  CView& cursor = parent.AddChild();
  cursor.SetSize(kCursorSize, kCursorSize);
  cursor.SetPosition(parent.GetWidth() / 2, parent.GetHeight() / 2);
  cursor.ShowImage(PictureOf(CursorShape::Arrow));
  return cursor;
}

}  // namespace

CScreenRoot::CScreenRoot(CView& root)
    : CViewHandler(root), hint_box_(Create<CHintBox>(root)), cursor_(CreateMouseCursor(root)) {
  GetView().SetSize(root.GetWidth(), root.GetHeight());
}

void CScreenRoot::SetCursorShape(CursorShape shape) {
  if (std::exchange(cursor_shape_, shape) != shape) cursor_.SetBackgroundImage(PictureOf(shape));
}

}  // namespace vorq::gui
