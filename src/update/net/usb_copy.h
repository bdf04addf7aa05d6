// The copies of a download that the user gets to keep.
#pragma once

#include "base/text.h"

namespace vorq::net {

// An archive's entry is not verified yet when it is copied, so its name may choose neither a
// folder nor a kind of file: anything but a plain name that ends in ".CAP" gives a fixed one.
String BackupNameOf(std::string_view entry_name, size_t longest);

// What becomes of a file of the name that a drive has already. A copy of what nothing has checked
// yet must not take the place of a file that the user keeps.
enum class ExistingFile { Replaced, Kept };

// Writes the file in the root of every drive on a USB controller of the root bridge, whole or not
// at all. Succeeds when any drive got its copy or kept its own; otherwise gives the last drive's
// failure.
EFI_STATUS CopyFileToUSB(StringView name, ByteView content, ExistingFile existing);

}  // namespace vorq::net
