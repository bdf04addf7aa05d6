#include "reference_board/post_banner/post_banner.h"

#include <array>

#include "base/build_settings.h"
#include "base/format.h"
#include "contracts/post_manager.h"
#include "reference_board/common/board_events.h"
#include "uefi/abi/console.h"
#include "uefi/abi/file_system.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

constexpr std::array<uint32_t, 3> kBrandLeaves = {0x80000002, 0x80000003, 0x80000004};

String ProcessorName() {
  Bytes brand;
  for (const uint32_t leaf : kBrandLeaves)
    Append(brand, BytesOf(uefi::Hardware::Get().CpuId(leaf)));
  return Widen(AsciiFromBytes(brand));
}

void PrintBanner(const PostManagerProtocol& manager) {
  const auto print = [&manager](uint8_t colour, const String& line) {
    manager.SetPostAttribute(colour);
    manager.DisplayPostMessage(line.c_str());
  };
  uint8_t usual_colour = 0;
  manager.GetPostAttribute(&usual_colour);

  print(EFI_LIGHTCYAN, u"Vorq " + Widen(settings::kBoardModel));
  print(EFI_LIGHTGRAY, u"");
  print(EFI_LIGHTGRAY, u"Firmware:  " + Widen(settings::kVersionMajor) +
                           Widen(settings::kVersionMinor) + u", " + Widen(settings::kBuildDate));
  print(EFI_LIGHTGRAY, u"Processor: " + ProcessorName());
  print(EFI_LIGHTGRAY, Format(u"Volumes:   %d",
                              uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid).size()));
  print(EFI_LIGHTGRAY, u"");
  print(EFI_WHITE, u"Press DEL or F2 for setup, F8 for the boot menu.");
  manager.SetPostAttribute(usual_colour);
}

}  // namespace

EFI_STATUS PostBanner::Start() {
  devices_connected_ = TRY(uefi::ProtocolWatch::Create(kDevicesConnected, [this] {
    if (const auto* manager = uefi::FindProtocol<PostManagerProtocol>()) PrintBanner(*manager);
    // The boot sequence connects devices again after a fast boot that failed.
    devices_connected_ = {};
  }));
  return EFI_SUCCESS;
}

}  // namespace vorq::board
