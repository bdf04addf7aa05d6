#pragma once

#include "gui/widgets/widget.h"

namespace vorq::gui {

// The base of the containers whose children lie on one panel that fills the content view.
class CPanelContainer : public CWidget {
 public:
  CView& GetPanel() const { return panel_; }
  CView* GetContent() override { return &panel_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  explicit CPanelContainer(CView& parent);

  // After the attributes: a container with AutoHeight takes GetLaidOutHeight from now on, and any
  // other gives the panel its own height.
  void ApplyHeightRule();
  virtual int GetLaidOutHeight() const { return panel_.GetHeight(); }

 private:
  void OnPanelLaidOut();
  void SetInnerHeight(int height);

  CView& panel_;
};

}  // namespace vorq::gui
