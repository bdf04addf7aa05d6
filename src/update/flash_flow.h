// The one way from a firmware image in memory into the flash chip: load, verify, confirm, flash.
#pragma once

#include "base/bytes.h"

namespace vorq::update {

class KivFlashPage;

enum class ImageSource { Storage, Download, Staged };

// Resets the machine after a successful update. Otherwise the user has declined or been told why
// not, and the Kiv Flash page is showing. A staged image is flashed without a question.
void UpdateFirmware(KivFlashPage& page, ByteView image, ImageSource source);

// Flashes the capsule that the previous boot left in memory.
void FlashStagedCapsule(KivFlashPage& page);

}  // namespace vorq::update
