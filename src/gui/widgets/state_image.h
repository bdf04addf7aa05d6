// Controls that show a still picture.
#pragma once

#include <optional>

#include "gui/widgets/control.h"

namespace vorq::gui {

// A picture, with a second one laid over it while the pointer is there.
class CStateImage : public CControl {
 public:
  explicit CStateImage(CView& parent);

  CView* GetContent() override { return &base_layer_; }
  void ApplyAttributes(AttrList attributes) override;
  void RefreshLook() override;

 protected:
  CView& GetBaseLayer() const { return base_layer_; }
  CView& GetTopLayer() const { return top_layer_; }
  bool HasHoverImage() const { return Looks()[Look::Hover].image.Get().has_value(); }

 private:
  CView& base_layer_;
  CView& top_layer_;
};

// A picture with its text value written on it, in the middle unless the attributes place it.
class CLabeledImage final : public CStateImage {
 public:
  explicit CLabeledImage(CView& parent);

  CTextElement& GetLabel() const { return legend_; }
  void ApplyAttributes(AttrList attributes) override;
  void SetValue(Value value) override;

 private:
  static constexpr gfx::Point kCentred{-1, -1};

  CTextElement& legend_;
  gfx::Point legend_position_ = kCentred;
};

// A picture that reports Activate. All its pictures come from the normal one's package:
//
//              one layer        two layers
//   at rest    ImageId          ImageIdHover
//   hover      ImageIdFocused   ImageIdHoverFocused        (only if there is a hover picture)
//   focused    ImageIdFocused   ImageIdFocused over ImageIdHover
class CImageButton final : public Clickable<CStateImage> {
 public:
  explicit CImageButton(CView& parent) : Clickable(parent) {}

  // Shows with the next RefreshLook.
  void SetDualLayer(bool dual) { dual_layer_ = dual; }
  bool IsDualLayer() const { return dual_layer_; }

  void Activate() override;
  void RefreshLook() override;

 private:
  void ShowPicture(CView& layer, Look slot);

  bool dual_layer_ = false;
};

}  // namespace vorq::gui
