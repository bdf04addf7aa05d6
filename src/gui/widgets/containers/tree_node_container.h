#pragma once

#include "gui/widgets/containers/navigation.h"
#include "gui/widgets/containers/panel_container.h"

namespace vorq::gfx {
class Bitmap;
}

namespace vorq::gui {

class CTextElement;
class CTreeNodeLayout;

// One node of a tree in a vertical list: a header that shows the value between an arrow and an
// action picture, and indented children that show while the node is expanded. Enter and a click on
// the action picture report Activate, and the focus RowFocus.
class CTreeNodeContainer final : public CPanelContainer {
 public:
  static constexpr TypeTag kTypeTag{"CTreeNodeContainer"};
  static constexpr int kHeaderHeight = 23;

  explicit CTreeNodeContainer(CView& parent);

  void ApplyAttributes(AttrList attributes) override;
  void SetValue(Value value) override;
  // Collapses the node. It shows only in the normal state, and within another node only once that
  // one expands.
  void SetState(WidgetState state) override;

  bool IsExpanded() const { return expanded_; }
  void Expand() { SetExpanded(true); }
  void Collapse() { SetExpanded(false); }

  void Paint(CLayer& layer) override;
  void OnClick(const PointerEvent& event) override;
  void OnMiddleButton(const PointerEvent& /*event*/) override {}
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnNotification(NotifyCode code) override;

 private:
  int GetLaidOutHeight() const override;
  void ApplyOwnAttribute(const AttrRecord& record);
  void SetExpanded(bool expanded);
  void OnExpandAll(bool expanded);
  void ReportActivate();
  const gfx::Bitmap* GetImage(uint16_t id) const;

  // The walk through the nodes in the order in which they show.
  bool ShowsChildren() const { return expandable_ && expanded_ && IsInteractive(); }
  CTreeNodeContainer* NextNode() const;
  CTreeNodeContainer* PrevNode() const;
  void Step(Direction direction);
  void TurnPage(Direction direction);

  CTreeNodeLayout& layout_;
  CTextElement& label_;
  uint16_t collapsed_arrow_id_ = 0;
  uint16_t expanded_arrow_id_ = 0;
  uint16_t hover_image_id_ = 0;
  uint16_t in_zone_image_id_ = 0;
  bool expandable_ = false;
  bool expanded_ = false;
  bool pointer_in_zone_ = false;
};

}  // namespace vorq::gui
