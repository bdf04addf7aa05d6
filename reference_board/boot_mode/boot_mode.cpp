#include "reference_board/boot_mode/boot_mode.h"

#include "base/byte_writer.h"
#include "contracts/flash_update.h"
#include "contracts/post_manager.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/file.h"
#include "uefi/firmware.h"
#include "uefi/hob.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr StringView kModeSetting = u"boot_mode";

Result<Buffer> ReadFile(EFI_HANDLE volume, StringView path) {
  return TRY(TRY(uefi::File::OpenVolume(volume)).Open(path)).ReadAll();
}

// Inside an outer capsule, as an operating system passes it.
Result<Buffer> ReadStagedCapsule() {
  const String path = Setting(u"staged_capsule").value_or(u"");
  if (path.empty()) return EFI_NOT_FOUND;
  for (EFI_HANDLE volume : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    const Result<Buffer> file = ReadFile(volume, path);
    if (!file) continue;
    constexpr uint32_t kHeaderSize = sizeof(CapsuleHeader);
    Buffer outer = TRY(Buffer::Allocate(kHeaderSize + file->size()));
    const auto size = static_cast<uint32_t>(outer.size());
    TRY(WriteAt(outer, 0, CapsuleHeader{kOuterCapsuleGuid, kHeaderSize, 0, size}));
    CopyBytes(MutableByteView(outer).subspan(kHeaderSize), *file);
    return outer;
  }
  return EFI_NOT_FOUND;
}

// The blocks from `first` to the end of the list, which is included.
ByteView RestOfList(const uint8_t* first) {
  for (size_t size = 0;;) {
    const auto& hob = *reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(first + size);
    size += hob.HobLength;
    if (hob.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST) return {first, size};
  }
}

}  // namespace

EFI_STATUS BootMode::Start() {
  const auto mode = static_cast<uint32_t>(NumberSetting(kModeSetting));
  if (mode == 0) return EFI_SUCCESS;
  TRY(uefi::DeleteVariable({kModeSetting, kSettingsVendor}));
  devices_connected_ = TRY(uefi::ProtocolWatch::Create(kDevicesConnected, [this, mode] {
    if (hob_list_.empty()) Log(u"boot mode %d: %r", mode, Announce(mode));
  }));
  return EFI_SUCCESS;
}

// The stock firmware's list has no room to grow, so a copy takes its place.
EFI_STATUS BootMode::Announce(uint32_t mode) {
  const EFI_HOB_HANDOFF_INFO_TABLE* stock = TRY(uefi::GetHobList());
  EFI_HOB_HANDOFF_INFO_TABLE handoff = *stock;
  handoff.BootMode = mode;
  ByteWriter list;
  list.Write(handoff);
  capsule_ = ReadStagedCapsule().ValueOr({});
  if (!capsule_.empty()) {
    list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0},
                                    reinterpret_cast<EFI_PHYSICAL_ADDRESS>(capsule_.data()),
                                    capsule_.size()});
  }
  hob_list_ = list.Append(RestOfList(reinterpret_cast<const uint8_t*>(stock + 1))).Take();
  TRY(uefi::BootServices().InstallConfigurationTable(&EFI_HOB_LIST_GUID, hob_list_.data()));
  return uefi::WriteVariable({u"BootFlow", kBootFlowGuid}, uefi::kVolatile,
                             BytesOf(BootFlow::FirmwareUpdate));
}

}  // namespace vorq::board
