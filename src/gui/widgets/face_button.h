#pragma once

#include "gui/widgets/control.h"

namespace vorq::gui {

// The values of AttrTag::IconMode.
enum class IconMode : uint8_t { None = 0, Left = 1, Right = 2, Above = 3 };

// The body of the push button and the item button: a face that shows the look's picture and holds
// the text, and an icon beside it.
class CFaceButton : public CControl {
 public:
  CTextElement& GetLabel() const { return label_; }
  CView& GetIcon() const { return icon_; }
  CView* GetContent() override { return &face_; }
  void ApplyAttributes(AttrList attributes) override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnSelectionChanged() override;

 protected:
  explicit CFaceButton(CView& parent);

  // Called for each attribute in turn. An override passes on the tags that are not its own.
  virtual void ApplyButtonAttribute(const AttrRecord& record);

  CView& GetFace() const { return face_; }
  IconMode GetIconMode() const { return icon_mode_; }
  bool IsIconBeside() const {
    return icon_mode_ == IconMode::Left || icon_mode_ == IconMode::Right;
  }
  void SetTextBackground(gfx::Color color) { text_background_ = color; }

  // These set the text and lay the button out around it.
  void ShowText(StringView text);
  void ShowTextBelowIcon(StringView text);

  // The face's picture, or the button's background where the look has none, and the text's
  // background. The selected look leaves the face's alpha to the caller.
  void ShowFace(Look look);
  void ShowIcon(Look look);

 private:
  static constexpr int kDefaultLayoutWidth = 200;

  bool HasIcon() const;
  void ShowTextBesideIcon(StringView text);
  void PlaceIconBeside();

  CView& icon_;
  CView& face_;
  CTextElement& label_;
  IconMode icon_mode_ = IconMode::None;
  int layout_width_ = kDefaultLayoutWidth;  // The room in which a text is measured.
  gfx::Color text_background_ = 0;
  gfx::Color text_background_focused_ = 0;
  uint8_t face_alpha_ = gfx::kOpaque;
};

}  // namespace vorq::gui
