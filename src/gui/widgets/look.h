// A widget's colours and pictures, for each way that it can look.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gfx/color.h"
#include "gui/core/image_ref.h"
#include "gui/widgets/attributes.h"

namespace vorq::gui {

enum class Look : uint8_t { Normal, Focused, Disabled, Hover, HoverFocused, Selected };

// The three tags that can name one picture.
struct ImageTags {
  AttrTag file;
  AttrTag package;
  AttrTag id;
};

// A picture as attributes give it: by file, or by package and id.
struct ImageSlot {
  std::optional<EFI_GUID> file{};
  ImageRef packaged{};

  // The file if there is one, else the packaged image if it has an id.
  std::optional<ImageRef> Get() const;
  // Id 0 sets the file, any other id the packaged image.
  void Set(const ImageRef& image);
  // Stores the record if it has one of the tags, and answers the picture that it names or
  // completes.
  std::optional<ImageRef> Apply(const AttrRecord& record, const ImageTags& tags);
};

// A colour of 0 is not set.
struct LookStyle {
  gfx::Color foreground = 0;
  gfx::Color background = 0;
  gfx::Color outline = 0;
  gfx::Color body = 0;
  ImageSlot image{};
  ImageSlot icon{};
};

class LookTable {
 public:
  LookTable();

  LookStyle& operator[](Look look) { return styles_[static_cast<size_t>(look)]; }
  const LookStyle& operator[](Look look) const { return styles_[static_cast<size_t>(look)]; }

  // Stores a colour, picture or icon attribute and ignores any other. Answers the picture, not an
  // icon, that the record names or completes.
  std::optional<ImageRef> Apply(const AttrRecord& record);
  void ClearImageFiles();

 private:
  std::array<LookStyle, static_cast<size_t>(Look::Selected) + 1> styles_;
};

}  // namespace vorq::gui
