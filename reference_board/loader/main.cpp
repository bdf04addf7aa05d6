// The board's boot block. The stock firmware starts it at every reset; it hands the volume in the
// flash chip to the dispatcher, and then runs the boot sequence that the volume brought.

#include "reference_board/common/board_protocols.h"
#include "reference_board/common/flash_store.h"
#include "reference_board/common/log.h"
#include "reference_board/common/service_page.h"
#include "uefi/abi/dxe_services.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

// Both are shared-memory devices on PCI bus 0; tools/emulator.py plugs them in.
constexpr uint32_t kFlashChipSlot = 0x10;
constexpr uint32_t kServicePageSlot = 0x12;
constexpr size_t kFlashChipSize = 32 * kMiB;

constexpr uint32_t kSharedMemoryDeviceId = 0x11101AF4;
constexpr uint32_t kIdRegister = 0x00;
constexpr uint32_t kCommandRegister = 0x04;
constexpr uint32_t kAddressRegisterLow = 0x18;
constexpr uint32_t kAddressRegisterHigh = 0x1C;
constexpr uint32_t kAddressFlags = 0xF;
constexpr uint32_t kDecodeMemory = 0x2;

constexpr uint16_t kConfigAddressPort = 0xCF8;
constexpr uint16_t kConfigDataPort = 0xCFC;

uint32_t ReadConfig(uint32_t slot, uint32_t offset) {
  constexpr uint32_t kEnable = 1U << 31;
  constexpr int kSlotShift = 11;
  uefi::Hardware::Get().WritePort32(kConfigAddressPort, kEnable | slot << kSlotShift | offset);
  return uefi::Hardware::Get().ReadPort32(kConfigDataPort);
}

Result<uint8_t*> MapSharedMemory(uint32_t slot) {
  if (ReadConfig(slot, kIdRegister) != kSharedMemoryDeviceId) return EFI_NOT_FOUND;
  const uint32_t command = ReadConfig(slot, kCommandRegister);
  // The data port still reaches the command register, which the read above addressed.
  uefi::Hardware::Get().WritePort16(kConfigDataPort, command | kDecodeMemory);
  const uint64_t address = uint64_t{ReadConfig(slot, kAddressRegisterHigh)} << 32 |
                           (ReadConfig(slot, kAddressRegisterLow) & ~kAddressFlags);
  return reinterpret_cast<uint8_t*>(address);  // NOLINT(performance-no-int-to-ptr)
}

// Nothing of the volume has run yet, so a host can save the machine here and reuse it for any
// volume.
void WaitForHost(ServicePage& page) {
  while (page.hold_loader != 0) {
    page.loader_waiting = 1;
    uefi::StallMilliseconds(1);
  }
}

// The drivers run from a copy, which stays as it is while the chip is rewritten.
EFI_STATUS DispatchVolume(ByteView image) {
  auto* services =
      static_cast<EFI_DXE_SERVICES*>(uefi::GetConfigTableByGuid(EFI_DXE_SERVICES::kGuid));
  if (services == nullptr) return EFI_UNSUPPORTED;
  EFI_PHYSICAL_ADDRESS address = 0;
  const size_t pages = AlignUp(image.size(), EFI_PAGE_SIZE) / EFI_PAGE_SIZE;
  TRY(uefi::BootServices().AllocatePages(AllocateAnyPages, EfiBootServicesData, pages, &address));
  auto* copy = reinterpret_cast<uint8_t*>(address);  // NOLINT(performance-no-int-to-ptr)
  CopyBytes({copy, image.size()}, image);

  EFI_HANDLE volume = nullptr;
  TRY(services->ProcessFirmwareVolume(copy, image.size(), &volume));
  return services->Dispatch();
}

EFI_STATUS StartBoard() {
  using uefi::InstalledProtocol;
  FlashChipProtocol chip = {TRY(MapSharedMemory(kFlashChipSlot)), kFlashChipSize};
  const InstalledProtocol installed_chip = TRY(InstalledProtocol::Install(chip));
  InstalledProtocol installed_page;
  if (const Result<uint8_t*> page = MapSharedMemory(kServicePageSlot)) {
    installed_page = TRY(InstalledProtocol::Install(ServicePage::kGuid, *page));
    WaitForHost(*reinterpret_cast<ServicePage*>(*page));
  }

  const ByteView image = TRY(FlashStore(chip.Memory()).CurrentImage());
  Log(u"loader: starting an image of %d bytes", image.size());
  TRY(DispatchVolume(image));
  TRY(uefi::LocateProtocol<BootSequenceProtocol>())->Run();
  return EFI_SUCCESS;
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  vorq::board::Log(u"loader: %r", vorq::board::StartBoard());
  vorq::Fatal("the board's firmware did not start");
}
