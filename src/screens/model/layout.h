// Where the elements of a screen sit and how they look, as data for a screen of 1024 x 768:
//
//   constexpr LayoutRow kLayout[] = {
//       {Id::Title, {At(225, 239), {Width, 600}, theme::kTitleText}},
//       {Id::Ok, {Box(520, 534, 130, 35), theme::kButton}},
//   };
#pragma once

#include <initializer_list>
#include <span>
#include <variant>
#include <vector>

#include "gfx/geometry.h"
#include "gui/widgets/attributes.h"
#include "screens/model/element_id.h"

namespace vorq::screens {

// One attribute, a place, or a named run of styles (`constexpr Style kButton[] = {...}`).
class Style {
 public:
  template <typename Argument>
  constexpr Style(gui::AttrTag tag, Argument argument) : part_(gui::AttrRecord(tag, argument)) {}
  template <size_t kCount>
  constexpr Style(const Style (&fragment)[kCount]) : part_(Fragment{fragment, kCount}) {}

  // Appends the attributes, with positions, lengths and font sizes scaled to the real screen.
  void AppendTo(std::vector<gui::AttrRecord>& list) const;

 private:
  friend constexpr Style At(int x, int y);
  friend constexpr Style Sized(int width, int height);
  friend constexpr Style Box(int x, int y, int width, int height);
  friend constexpr Style PictureBox(int x, int y, int width, int height);

  struct Fragment {
    const Style* first;
    size_t count;
  };
  struct Undistorted {
    gfx::Rect box;
  };
  using Part =
      std::variant<gui::AttrRecord, gfx::Point, gfx::Size, gfx::Rect, Undistorted, Fragment>;

  constexpr explicit Style(Part part) : part_(part) {}

  Part part_;
};

constexpr Style At(int x, int y) { return Style(gfx::Point{x, y}); }
constexpr Style Sized(int width, int height) { return Style(gfx::Size{width, height}); }
constexpr Style Box(int x, int y, int width, int height) {
  return Style(gfx::Rect::FromSize(x, y, width, height));
}
// A box that keeps its proportions on a screen of another shape, in the middle of the plain one.
constexpr Style PictureBox(int x, int y, int width, int height) {
  return Style(Style::Undistorted{gfx::Rect::FromSize(x, y, width, height)});
}

// The styles apply in order, so a later one wins over a fragment before it.
struct LayoutRow {
  ElementId id;
  std::initializer_list<Style> styles;
};

using LayoutTable = std::span<const LayoutRow>;

std::vector<gui::AttrRecord> BuildAttrList(std::initializer_list<Style> styles);

}  // namespace vorq::screens
