/*
 * Puts three fonts and the picture package into the fake firmware's volume as raw sections, then
 * starts the image source.
 */
#include "support/board_artwork.h"

#include "fake/volume.h"
#include "gui/resources/fonts.h"
#include "support/files.h"

namespace vorq::test {

BoardArtwork::BoardArtwork(fake::Firmware& firmware) {
  for (const auto& [guid, name] :
       {std::pair{gui::kRegularFont, "regular"}, std::pair{gui::kMediumFont, "medium"},
        std::pair{gui::kLightFont, "light"}}) {
    firmware.volume().AddSection(guid, EFI_SECTION_RAW,
                                 ReadBuildFile("generated/fonts/" + std::string(name) + ".ttf"));
  }
  firmware.volume().AddSection(board::ImageSource::kFile, EFI_SECTION_RAW,
                               ReadBuildFile("generated/pictures/package.bin"));
  // Comes last, so the package is already in the volume when the source starts.
  Require(Succeeded(source_.Start()), "the image source did not start");
}

}  // namespace vorq::test
