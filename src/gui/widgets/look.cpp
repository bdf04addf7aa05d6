#include "gui/widgets/look.h"

namespace vorq::gui {
namespace {

constexpr gfx::Color kDefaultForeground = 0xFF404040;
constexpr gfx::Color kHighlightOutline = 0xFFF2B700;
constexpr gfx::Color kDefaultBody = 0x33FFFFFF;
constexpr gfx::Color kDisabledBody = 0x0CFFFFFF;

constexpr AttrTag kNoTag{};

// The tags that fill one look's style.
struct LookTags {
  Look look;
  AttrTag foreground;
  AttrTag background = kNoTag;
  AttrTag outline = kNoTag;
  AttrTag body = kNoTag;
  AttrTag icon_package = kNoTag;
  AttrTag icon_id = kNoTag;
  AttrTag image_file = kNoTag;
  AttrTag image_package = kNoTag;
  AttrTag image_id = kNoTag;
};

using enum AttrTag;
constexpr LookTags kLookTags[] = {
    {Look::Normal, ForegroundColor, BackgroundColor, OutlineNormal, BodyNormal, IconPackage, IconId,
     ImageFile, ImagePackage, ImageId},
    {Look::Focused, ForegroundFocused, BackgroundFocused, OutlineFocused, BodyFocused,
     IconPackageFocused, IconIdFocused, ImageFileFocused, ImagePackageFocused, ImageIdFocused},
    {Look::Disabled, ForegroundDisabled, BackgroundDisabled, OutlineDisabled, BodyDisabled,
     IconPackageDisabled, IconIdDisabled},
    {Look::Hover, ForegroundHover, BackgroundHover, OutlineHover, BodyHover, IconPackageHover,
     IconIdHover, ImageFileHover, ImagePackageHover, ImageIdHover},
    {Look::HoverFocused, ForegroundHoverFocused, BackgroundHoverFocused, OutlineHoverFocused,
     BodyHoverFocused, IconPackageHoverFocused, IconIdHoverFocused, ImageFileHoverFocused,
     ImagePackageHoverFocused, ImageIdHoverFocused},
    {Look::Selected, ForegroundSelected},
};

std::optional<ImageRef> ApplyToStyle(const AttrRecord& record, const LookTags& tags,
                                     LookStyle& style) {
  const AttrTag tag = record.Tag();
  if (tag == tags.foreground) style.foreground = record.Color();
  if (tag == tags.background) style.background = record.Color();
  if (tag == tags.outline) style.outline = record.Color();
  if (tag == tags.body) style.body = record.Color();
  if (tag == tags.icon_package) style.icon.packaged.package = record.Guid();
  if (tag == tags.icon_id) style.icon.packaged.id = record.ImageId();
  return style.image.Apply(record, {tags.image_file, tags.image_package, tags.image_id});
}

}  // namespace

std::optional<ImageRef> ImageSlot::Get() const {
  if (file) return ImageRef{.package = *file};
  return packaged.id != 0 ? std::optional(packaged) : std::nullopt;
}

void ImageSlot::Set(const ImageRef& image) {
  if (image.id == 0) {
    file = image.package;
  } else {
    packaged = image;
  }
}

std::optional<ImageRef> ImageSlot::Apply(const AttrRecord& record, const ImageTags& tags) {
  if (record.Tag() == tags.file) {
    file = record.Guid();
    return Get();
  }
  if (record.Tag() == tags.package) {
    packaged.package = record.Guid();
  } else if (record.Tag() == tags.id) {
    packaged.id = record.ImageId();
  } else {
    return std::nullopt;
  }
  return packaged.id != 0 ? std::optional(packaged) : std::nullopt;
}

LookTable::LookTable() {
  (*this)[Look::Normal] = {
      .foreground = kDefaultForeground, .outline = gfx::kWhite, .body = kDefaultBody};
  (*this)[Look::Focused] = {.outline = kHighlightOutline, .body = kDefaultBody};
  (*this)[Look::Hover] = {.outline = kHighlightOutline, .body = kDefaultBody};
  (*this)[Look::Disabled] = {.body = kDisabledBody};
}

std::optional<ImageRef> LookTable::Apply(const AttrRecord& record) {
  if (record.Tag() == kNoTag) return std::nullopt;
  for (const LookTags& tags : kLookTags) {
    if (const auto image = ApplyToStyle(record, tags, (*this)[tags.look])) return image;
  }
  return std::nullopt;
}

void LookTable::ClearImageFiles() {
  for (LookStyle& style : styles_) style.image.file.reset();
}

}  // namespace vorq::gui
