#include "reference_board/console_font/console_font.h"

#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::board {

ConsoleFont::~ConsoleFont() {
  if (font_ != nullptr) database_->RemovePackageList(database_, font_);
}

EFI_STATUS ConsoleFont::Start() {
  database_ = TRY(uefi::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>());
  const auto* glyphs = TRY(uefi::HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(uefi::ImageHandle()));
  return database_->NewPackageList(database_, glyphs, nullptr, &font_);
}

}  // namespace vorq::board
