#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/guid.h"
#include "base/instance.h"
#include "gfx/typeface.h"

namespace vorq::gui {

// The font files in the firmware volumes. The first covers every language, and lends the others
// the characters that they lack.
inline constexpr EFI_GUID kRegularFont = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kMediumFont = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;
inline constexpr EFI_GUID kLightFont = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

// The typefaces of one graphical session.
class UiFontTable : public Instance<UiFontTable> {
 public:
  UiFontTable() { LoadFonts(); }

  // Without a match: the first font that was found, or else the built-in face.
  std::shared_ptr<gfx::Typeface> Select(const std::optional<EFI_GUID>& file) const;

 private:
  struct UiFontEntry {
    EFI_GUID file;
    std::shared_ptr<gfx::Typeface> typeface;
  };

  void LoadFonts();

  std::vector<UiFontEntry> entries_;
  std::shared_ptr<gfx::Typeface> default_;
};

// A size that is not positive gives the kit's default size.
gfx::Font GetUiFont(int size, const std::optional<EFI_GUID>& file = std::nullopt);

}  // namespace vorq::gui
