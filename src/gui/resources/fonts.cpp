#include "gui/resources/fonts.h"

#include "gui/resources/file_port.h"
#include "uefi/firmware_volume.h"

namespace vorq::gui {
namespace {

Result<Buffer> ReadFontFile(const EFI_GUID& file) {
  const uefi::PoolBytes section = TRY(uefi::ReadRawSectionFromFv(file));
  return Buffer::CopyOf(section);
}

Result<Buffer> ReadBuiltInFace() { return TRY(PortOpenForKit(kBuiltInFaceName)).ReadAll(); }

std::shared_ptr<gfx::Typeface> MakeTypeface(Result<Buffer> file,
                                            std::shared_ptr<gfx::Typeface> fallback) {
  return file ? gfx::Typeface::FromMemory(*std::move(file), std::move(fallback)) : nullptr;
}

}  // namespace

void UiFontTable::LoadFonts() {
  for (const EFI_GUID& file : {kRegularFont, kMediumFont, kLightFont}) {
    const std::shared_ptr<gfx::Typeface> typeface = MakeTypeface(ReadFontFile(file), default_);
    if (!typeface) continue;
    entries_.push_back({file, typeface});
    default_ = entries_.front().typeface;
  }
  if (!default_) default_ = MakeTypeface(ReadBuiltInFace(), nullptr);
}

std::shared_ptr<gfx::Typeface> UiFontTable::Select(const std::optional<EFI_GUID>& file) const {
  for (const UiFontEntry& entry : entries_) {
    if (entry.file == file) return entry.typeface;
  }
  return default_;
}

gfx::Font GetUiFont(int size, const std::optional<EFI_GUID>& file) {
  return {UiFontTable::Get().Select(file), size > 0 ? size : gfx::Font::kDefaultSize};
}

}  // namespace vorq::gui
