// The names under which legacy devices are listed.
#pragma once

#include "post/legacy/bbs_table.h"
#include "uefi/hardware.h"

namespace vorq::post {

// The BIOS's description, or else the device's bus and type; with its size when it is a disk.
String GetBbsDeviceName(uefi::Hardware& hardware, const BbsTable& table, size_t index);

// Where the device hangs, by the last messaging node of its path that has a name.
std::optional<String> GetMessagingDeviceName(const BbsTable& table, size_t index);

}  // namespace vorq::post
