// Glyphs that the stock firmware's console lacks.
#pragma once

#include "base/scope.h"
#include "uefi/abi/hii.h"

namespace vorq::board {

// Registers the simple font in this image's resources, so that the text boxes can show Russian,
// Chinese, Japanese and Korean.
class ConsoleFont : Pinned {
 public:
  ~ConsoleFont();

  EFI_STATUS Start();

 private:
  EFI_HII_DATABASE_PROTOCOL* database_ = nullptr;
  EFI_HII_HANDLE font_ = nullptr;
};

}  // namespace vorq::board
