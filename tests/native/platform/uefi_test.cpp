#include <gtest/gtest.h>

#include "base/byte_writer.h"
#include "contracts/key_code_input.h"
#include "fake/device_path.h"
#include "fake/firmware.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "uefi/abi/pci.h"
#include "uefi/chipset.h"
#include "uefi/device_path.h"
#include "uefi/event.h"
#include "uefi/firmware.h"
#include "uefi/hob.h"
#include "uefi/pci.h"

namespace vorq::uefi {
namespace {

std::string TextOf(const DevicePath& path) { return Narrow(FormatDevicePathText(path)); }

TEST(DevicePath, RefusesNodesThatAreTooShortTooLongOrUnended) {
  const Bytes cases[] = {
      {}, {1, 1, 2, 0, 0x7F, 0xFF, 4, 0}, {1, 1, 9, 0, 0x7F, 0xFF, 4, 0}, {1, 1, 4, 0}};
  for (const Bytes& bytes : cases) EXPECT_FALSE(DevicePath::Parse(bytes));
}

TEST(DevicePath, OfTheFirmwareEndsAtABrokenNode) {
  const Bytes bytes = {1, 1, 6, 0, 2, 0x1F, 3, 1, 0, 0};
  const auto* raw = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes.data());
  EXPECT_EQ(DevicePathByteSize(raw), 6U);
  EXPECT_EQ(TextOf(DevicePath::Copy(raw)), "PCI(1F|2)\\");
}

TEST(DevicePath, IsShownNodeByNodeAndCut) {
  DevicePath path = *DevicePath::Parse(fake::Ended(fake::PciNodes(0x1F, 2)));
  path.Append(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP, Bytes(4));
  path.Append(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, Bytes(2));  // Too short for a partition.
  EXPECT_EQ(TextOf(path), "PCI(1F|2)\\ATA(Pri,Ma)\\DevicePath(Type 4, SubType 1)");
  EXPECT_EQ(TextOf(path.AppendFile(String(600, u'x'))).size(), 511U);
}

TEST(ShiftState, AcceptsEitherSideOnlyWhereBothAreWanted) {
  EXPECT_TRUE(MatchShiftState(0x80000001, 0x80000003));
  EXPECT_TRUE(MatchShiftState(0x80000002, 0x3));
  EXPECT_FALSE(MatchShiftState(0x80000000, 0x80000003));
  EXPECT_FALSE(MatchShiftState(0x1, 0x2));
  EXPECT_FALSE(MatchShiftState(0x5, 0x3));
}

TEST(Event, MayBeClosedByItsOwnNotification) {
  fake::Firmware firmware;
  Event timer;
  const auto ticks = std::make_shared<int>();
  timer = *CreateTimerEvent(TimerPeriodic, Milliseconds(10), [&timer, ticks] {
    timer = {};
    ++*ticks;
  });
  StallMilliseconds(100);
  EXPECT_EQ(*ticks, 1);
}

TEST(Hob, WalkFindsEachCapsuleAndEndsWithTheList) {
  const EFI_HOB_UEFI_CAPSULE list[] = {
      {{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(list[0])}, 1},
      {{EFI_HOB_TYPE_HANDOFF, sizeof(list[0])}},
      {{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(list[0])}, 2},
      {{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(list[0])}},
  };
  EXPECT_EQ(*FindNextCapsuleHob(list[0].Header), &list[2]);
  EXPECT_EQ(FindNextCapsuleHob(list[2].Header).Status(), EFI_NOT_FOUND);
}

TEST(Hob, AMemoryAllocationIsFoundByItsName) {
  constexpr EFI_GUID kOther = "00000000-0000-0000-0000-000000000001"_guid;
  constexpr uint16_t kSize = sizeof(EFI_HOB_MEMORY_ALLOCATION);
  const EFI_HOB_MEMORY_ALLOCATION list[] = {
      {{EFI_HOB_TYPE_MEMORY_ALLOCATION, kSize}, kOther, 1},
      {{EFI_HOB_TYPE_MEMORY_ALLOCATION, kSize}, EFI_HOB_MEMORY_ALLOC_STACK_GUID, 2},
      {{EFI_HOB_TYPE_END_OF_HOB_LIST, kSize}, EFI_HOB_MEMORY_ALLOC_STACK_GUID, 3},
  };
  EXPECT_EQ(*FindMemoryAllocationHob(list[0].Header, EFI_HOB_MEMORY_ALLOC_STACK_GUID), &list[1]);
  EXPECT_EQ(FindMemoryAllocationHob(list[1].Header, kOther).Status(), EFI_NOT_FOUND);
}

TEST(Chipset, TellsItsOwnSataControllerFromAddedOnes) {
  fake::Firmware firmware;
  EFI_PCI_IO_PROTOCOL pci = {};
  pci.GetLocation = [](EFI_PCI_IO_PROTOCOL*, size_t*, size_t* bus, size_t* device,
                       size_t* function) {
    std::tie(*bus, *device, *function) = std::tuple(3, 0, 1);
    return EFI_SUCCESS;
  };
  const Bytes nodes = fake::PciNodes(0, 1);
  firmware.handles().Install(pci, firmware.handles().InstallPath(nodes));

  const std::tuple<uint32_t, uint16_t, bool> cases[] = {{0x43B71022, 0x0106, false},
                                                        {0x06121B21, 0x0106, true},
                                                        {0x06121B21, 0x0108, true},
                                                        {0x06121B21, 0x0C03, false}};
  for (const auto& [ids, device_class, is_added] : cases) {
    const PciAddress address = {3, 0, 1};
    firmware.hardware().mmio.Put(address.Register(kPciVendorAndDeviceId), ids, sizeof(ids));
    firmware.hardware().mmio.Put(address.Register(kPciClassWord), device_class,
                                 sizeof(device_class));
    EXPECT_EQ(
        IsNonChipsetStorageController(firmware.hardware(), *DevicePath::Parse(fake::Ended(nodes))),
        is_added);
  }
}

}  // namespace
}  // namespace vorq::uefi
