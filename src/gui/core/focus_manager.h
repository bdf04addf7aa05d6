#pragma once

#include <span>
#include <vector>

#include "base/weak_ptr.h"
#include "contracts/key_action.h"
#include "gui/core/view.h"

namespace vorq::gui {

enum class FocusTarget : uint8_t {
  PreviousEnabled = 1,
  NextEnabled = 2,
  First = 3,
  Last = 4,
  LastEnabled = 5,
  FirstEnabled = 6,
  Current = 7,
};

// The views that can take the keyboard focus, in the order of their first registration, and the one
// that has it. A destroyed view leaves the list by itself.
class CFocusManager {
 public:
  // Registers the view, or only updates whether it is enabled.
  void SetFocusable(CView& view, bool enabled);
  // Registers the views, enabled, directly after `anchor`.
  void InsertAfter(const CView& anchor, std::span<CView* const> views);
  void RemoveRange(std::span<CView* const> views);
  // The listed views swap places among themselves so that they come in the given order.
  void Reorder(std::span<CView* const> views);
  // Empties the list. The focused view is told, unless the application is about to end.
  void Clear();

  // Ignored for null and for a view that is not registered and enabled. The view that has the
  // focus loses it first, even when it is the same one.
  void SetFocus(CView* view);
  void KillFocus(CView& view);
  void FocusFirst();
  // The focused view. When there is none, or it is disabled, the first enabled one is focused.
  CView* GetCurrent();
  CView* FindTarget(FocusTarget kind) const;

  // Offers the key to the focused view and then to its ancestors.
  void OnKey(const KeyEvent& event);
  // Gets the keys while nothing has the focus.
  void SetDefaultKeyView(CView* view) { default_key_view_ = view; }
  // The view that the next key is offered to first.
  CView* KeyTarget() const { return current_ ? current_.Get() : default_key_view_.Get(); }

  // The widget that gained the focus last. While the news climbs the tree, each container puts its
  // own view here, so that the next one finds its focus proxy.
  CView* LastFocusedView() const { return last_focused_view_.Get(); }
  void SetLastFocusedView(CView* view) { last_focused_view_ = view; }

 private:
  struct FocusNode {
    WeakPtr<CView> view;
    bool enabled = true;
  };

  size_t IndexOf(const CView* view) const;
  bool IsEnabled(const CView* view) const;
  CView* Search(size_t begin, size_t end, bool backward, bool enabled_only) const;

  std::vector<FocusNode> nodes_;
  WeakPtr<CView> current_;
  WeakPtr<CView> default_key_view_;
  WeakPtr<CView> last_focused_view_;
  uint64_t focus_changes_ = 0;
};

}  // namespace vorq::gui
