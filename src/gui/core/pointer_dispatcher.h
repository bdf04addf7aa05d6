#pragma once

#include <optional>
#include <vector>

#include "base/weak_ptr.h"
#include "gfx/geometry.h"
#include "gui/core/view.h"

namespace vorq::gui {

class CFocusManager;

// Maps the pointer's moves and button edges onto the view tree: hover, capture and clicks.
// Positions are screen pixels.
class CPointerDispatcher {
 public:
  explicit CPointerDispatcher(CFocusManager& focus) : focus_(focus) {}

  // Hit tests start at the root that was pushed last.
  void PushRoot(CView& root);
  void PopRoot();
  void SetIgnoreInput(bool ignore) { ignore_input_ = ignore; }

  // Any move between a press and its release cancels the click.
  void OnPointerMove(gfx::Point position);
  void OnLeftPress(gfx::Point position);
  void OnLeftRelease(gfx::Point position);
  void OnRightPress(gfx::Point position);
  void OnRightRelease();
  void OnMiddlePress(gfx::Point position);

  // Forgets the view under the pointer without telling it.
  void ClearHover() { hover_ = nullptr; }
  // After views have moved under a pointer that stood still: the one now beneath it gets the
  // hover. Nothing changes while a view holds the capture.
  void RetestHover(gfx::Point position);
  // Releases the captured view, without a click.
  void CancelCapture();
  // The view that a press there would reach; null while the pointer is ignored.
  CView* HitTest(gfx::Point position) const;

 private:
  bool IsActive() const;
  void Release(CView& pressed, gfx::Point position);

  CFocusManager& focus_;
  std::vector<WeakPtr<CView>> roots_;
  WeakPtr<CView> hover_;
  WeakPtr<CView> captured_;
  bool captured_by_right_ = false;
  std::optional<gfx::Point> press_position_;
  bool ignore_input_ = false;
};

}  // namespace vorq::gui
