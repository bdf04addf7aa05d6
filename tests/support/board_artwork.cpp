#include "support/board_artwork.h"

#include "fake/handles.h"
#include "fake/volume.h"
#include "gui/resources/fonts.h"
#include "support/files.h"

namespace vorq::test {

BoardArtwork::BoardArtwork(fake::Firmware& firmware)
    : pictures_(ReadBuildFile("generated/pictures/package.bin")) {
  for (const auto& [guid, name] :
       {std::pair{gui::kRegularFont, "regular"}, std::pair{gui::kMediumFont, "medium"},
        std::pair{gui::kLightFont, "light"}}) {
    firmware.volume().AddSection(guid, EFI_SECTION_RAW,
                                 ReadBuildFile("generated/fonts/" + std::string(name) + ".ttf"));
  }
  source_.Begin = source_.End = [](const EFI_GUID*) { return EFI_SUCCESS; };
  source_.GetImage = [](const EFI_GUID*, uint16_t id, const void** data, size_t* size) {
    return Get().Find(id, data, size);
  };
  source_.GetFrame = [](const EFI_GUID*, uint16_t id, uint64_t, uint64_t, const void** data,
                        size_t* size) { return Get().Find(id, data, size); };
  firmware.handles().Install(source_);
}

EFI_STATUS BoardArtwork::Find(uint16_t id, const void** data, size_t* size) const {
  struct Entry {
    uint32_t id;
    uint32_t offset;
    uint32_t size;
  };
  const uint32_t count = TRY(ReadAt<uint32_t>(pictures_));
  for (uint32_t i = 0; i < count; ++i) {
    const Entry entry = TRY(ReadAt<Entry>(pictures_, sizeof(count) + i * sizeof(Entry)));
    if (entry.id != id) continue;
    *data = pictures_.data() + entry.offset;
    *size = entry.size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace vorq::test
