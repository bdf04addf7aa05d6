// The containers of whole pages and of their panels. Children are placed by their own attributes.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/widgets/containers/navigation.h"
#include "gui/widgets/widget.h"

namespace vorq::gui {

// The values of AttrTag::FocusWrapMode. Unless one says otherwise, Left and Right move the focus
// among the children and round the ends, and Tab is passed to the container above.
enum class FocusWrapMode : uint8_t {
  Wrap = 0,                // Up and Down move the focus as well.
  LeaveAtEnds = 1,         // The same, but only a page wraps: a panel passes the key on.
  RowWithTab = 2,          // No Up and Down. Left and Right leave at the ends; Tab cycles.
  RowLeavingDown = 3,      // No Up; Down is passed on.
  RowLeavingUp = 4,        // No Down; Up is passed on.
  RowLeavingBothWays = 5,  // Up and Down are passed on.
  ClosedRow = 6,           // No Up and Down. Only a page wraps: in a panel the focus stops.
  PassEverything = 7,
};

// Moves the focus among its children, reports the keys that no widget used as Key, reports Refresh
// on timers, and plays the page transition.
class CPageContainer : public CWidget {
 public:
  static constexpr TypeTag kTypeTag{"CPageContainer"};

  explicit CPageContainer(CView& parent);
  ~CPageContainer() override;

  CView* GetContent() override { return &GetView(); }
  void ApplyAttributes(AttrList attributes) override;

  // Has the next transition, and only that one, fade the page out and hide it.
  void SetFadeOut(bool fade_out) { fade_out_next_ = fade_out; }
  // Slides the page in from the right, to where it lay before its first transition. Takes the place
  // of a transition that is still running.
  void StartTransition();

  // Home, End, Tab and the arrows move the focus.
  bool OnKey(KeyAction action) override;
  bool OnKeyEvent(const KeyEvent& event) override;
  void OnTimer(int /*parameter*/) override { ReportUnchecked(ItemAction::Refresh); }
  void OnNotification(NotifyCode code) override;
  void AnimationStep(uint32_t id, double fraction) override;
  void AnimationEnded(uint32_t id) override;

 protected:
  void RelayFocusAndSelection();

 private:
  void Move(NotifyCode code, Direction direction);
  bool IsTopLevel() const;

  FocusWrapMode wrap_mode_ = FocusWrapMode::LeaveAtEnds;
  CAnimation transition_;
  std::optional<gfx::Point> home_;
  bool fade_out_next_ = false;
  bool fading_ = false;
};

// A dialog's container: the arrows and Tab cycle among its children, and the focus never leaves.
class CSlidePageContainer final : public CPageContainer {
 public:
  using CPageContainer::CPageContainer;

  void OnNotification(NotifyCode code) override;
};

// A page with a tab bar, its first horizontal list, which gets Left and Right from anywhere on the
// page. Reports PageFocus when the focus moves within a page container on it.
class CVorqSetupPageContainer final : public CPageContainer {
 public:
  static constexpr TypeTag kTypeTag{"CVorqSetupPageContainer"};

  explicit CVorqSetupPageContainer(CView& parent);

  bool OnKeyEvent(const KeyEvent& /*event*/) override { return false; }
  void OnNotification(NotifyCode code) override;

 private:
  void SendToTabBar(KeyAction action);
  void ReportPageFocus();

  bool in_tab_bar_ = false;
};

}  // namespace vorq::gui
