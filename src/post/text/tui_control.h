// The base of everything that the text boxes are made of.
#pragma once

#include "post/screen/cells.h"

namespace vorq::post {

struct TextScreen;

class TuiControl {
 public:
  TuiControl(const TuiControl&) = delete;
  TuiControl& operator=(const TuiControl&) = delete;
  virtual ~TuiControl() = default;

  // Draws into the text screen and marks the rows dirty. The caller flushes.
  virtual void Draw() = 0;

  // What the control draws into.
  TextScreen& screen() const { return screen_; }
  const CellRect& area() const { return area_; }
  TextAttribute colours() const { return colours_; }

  void SetPosition(CellPosition at) { area_ = {at.column, at.row, area_.width, area_.height}; }
  void SetDimensions(int width, int height) { area_ = {area_.column, area_.row, width, height}; }

 protected:
  TuiControl(TextScreen& screen, TextAttribute colours) : screen_(screen), colours_(colours) {}

  // The control's background under another foreground colour.
  TextAttribute WithForeground(TextAttribute foreground) const {
    return (colours_ & kBackgroundMask) | foreground;
  }

 private:
  TextScreen& screen_;
  CellRect area_;
  TextAttribute colours_;
};

}  // namespace vorq::post
