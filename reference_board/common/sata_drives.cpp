#include "reference_board/common/sata_drives.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "uefi/abi/disk_info.h"
#include "uefi/device_path.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr uint16_t kPacketDevice = 0x8000;  // In the first word.
constexpr size_t kModelWord = 27;
constexpr size_t kModelWords = 20;

Result<SataDrive> Describe(EFI_HANDLE handle) {
  const uefi::DevicePath path = TRY(uefi::DevicePath::OfHandle(handle));
  const auto node = path.Find(MESSAGING_DEVICE_PATH, MSG_SATA_DP);
  if (!node) return EFI_UNSUPPORTED;
  SataDrive drive = {.handle = handle, .port = TRY(node->As<SATA_DEVICE_PATH>()).HBAPortNumber};
  auto* info = TRY(uefi::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle));
  uint32_t size = sizeof(drive.identify);
  TRY(info->Identify(info, &drive.identify, &size));
  drive.is_optical = (drive.identify.words[0] & kPacketDevice) != 0;
  return drive;
}

}  // namespace

std::string SataDrive::Model() const {
  ByteWriter text;
  for (const uint16_t pair : std::span(identify.words).subspan(kModelWord, kModelWords)) {
    text.BigEndianU16(pair);
  }
  return std::string(AsciiFromBytes(text.View()));
}

std::vector<SataDrive> ListSataDrives() {
  std::vector<SataDrive> drives;
  for (EFI_HANDLE handle : uefi::LocateHandles(EFI_DISK_INFO_PROTOCOL::kGuid)) {
    if (const Result<SataDrive> drive = Describe(handle)) drives.push_back(*drive);
  }
  std::ranges::sort(drives, {}, &SataDrive::port);
  return drives;
}

}  // namespace vorq::board
