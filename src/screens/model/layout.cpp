#include "screens/model/layout.h"

#include <algorithm>

#include "gui/core/toolkit.h"

namespace vorq::screens {
namespace {

using gui::AttrRecord;
using enum gui::AttrTag;

// A line one design pixel wide would scale to nothing on a screen smaller than the design, so a
// length that is there keeps at least one pixel.
int KeptLength(int design, int scaled) { return design > 0 ? std::max(scaled, 1) : scaled; }

AttrRecord Scaled(const AttrRecord& record) {
  switch (record.Tag()) {
    case Width:
    case LayoutWidth: return {record.Tag(), KeptLength(record.Int(), gui::ScaledX(record.Int()))};
    case Height:
    case MinHeight: return {record.Tag(), KeptLength(record.Int(), gui::ScaledY(record.Int()))};
    case X:
    case InsetX:
    case LabelX:
    case LabelRightMargin:
    case IconSize:
    case CurveWidth:
    case CurveHeight:
    case CurveOffsetX:
    case CurveOffsetY:
    case LegendX:
    case LegendY:
    case DropButtonWidth:
    case PickerFieldWidth: return {record.Tag(), gui::ScaledX(record.Int())};
    case FontSize: return {record.Tag(), gui::ScaledType(record.Int())};
    case Y:
    case InsetY:
    case DropButtonHeight:
    case PickerFieldHeight: return {record.Tag(), gui::ScaledY(record.Int())};
    default: return record;
  }
}

}  // namespace

void Style::AppendTo(std::vector<AttrRecord>& list) const {
  if (const auto* record = std::get_if<AttrRecord>(&part_)) {
    list.push_back(Scaled(*record));
  } else if (const auto* point = std::get_if<gfx::Point>(&part_)) {
    list.insert(list.end(), {Scaled({X, point->x}), Scaled({Y, point->y})});
  } else if (const auto* size = std::get_if<gfx::Size>(&part_)) {
    list.insert(list.end(), {Scaled({Width, size->width}), Scaled({Height, size->height})});
  } else if (const auto* box = std::get_if<gfx::Rect>(&part_)) {
    At(box->left, box->top).AppendTo(list);
    Sized(box->Width(), box->Height()).AppendTo(list);
  } else if (const auto* picture = std::get_if<Undistorted>(&part_)) {
    const gfx::Rect& room = picture->box;
    const float scale = std::min(gui::ScaleX(), gui::ScaleY());
    const auto scaled = [scale](int length) {
      return KeptLength(length, static_cast<int>(static_cast<float>(length) * scale));
    };
    const gfx::Size fitted{scaled(room.Width()), scaled(room.Height())};
    list.insert(list.end(),
                {{X, gui::ScaledX(room.left) + (gui::ScaledX(room.Width()) - fitted.width) / 2},
                 {Y, gui::ScaledY(room.top) + (gui::ScaledY(room.Height()) - fitted.height) / 2},
                 {Width, fitted.width},
                 {Height, fitted.height}});
  } else if (const auto* fragment = std::get_if<Fragment>(&part_)) {
    for (const Style& style : std::span(fragment->first, fragment->count)) style.AppendTo(list);
  }
}

std::vector<AttrRecord> BuildAttrList(std::initializer_list<Style> styles) {
  std::vector<AttrRecord> list;
  for (const Style& style : styles) style.AppendTo(list);
  return list;
}

}  // namespace vorq::screens
