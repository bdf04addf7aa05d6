// The copies of a download that the user gets to keep.
#pragma once

#include "base/text.h"

namespace vorq::net {

// An archive's entry is not verified yet when it is copied, so its name may choose neither a
// folder nor a kind of file: anything but a plain name that ends in ".CAP" gives a fixed one.
String BackupNameOf(std::string_view entry_name, size_t longest);

// Creates or replaces the file in the root of every drive on a USB controller of the root bridge.
// Succeeds when any drive got its copy; otherwise gives the last drive's failure.
EFI_STATUS CopyFileToUSB(StringView name, ByteView content);

}  // namespace vorq::net
