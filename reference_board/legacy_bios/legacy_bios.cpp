#include "reference_board/legacy_bios/legacy_bios.h"

#include "base/byte_writer.h"
#include "contracts/legacy_dev_order.h"
#include "contracts/load_option.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "reference_board/common/settings.h"
#include "uefi/firmware.h"

namespace vorq::board {
namespace {

constexpr EFI_PHYSICAL_ADDRESS kLastConventionalByte = 0x9FFFF;
constexpr size_t kParagraphSize = 16;
constexpr size_t kDescriptionSize = 64;
constexpr uefi::VariableKey kLegacyDevOrder = {kLegacyDevOrderName, kLegacyDevOrderGuid};

struct DeviceGroup {
  uint16_t type;
  uint16_t option_number;
  StringView name;
};
constexpr DeviceGroup kGroups[] = {{BBS_HARDDISK, 0x80, u"Hard Drive"},
                                   {BBS_CDROM, 0x81, u"CD/DVD Drive"}};

LoadOption OptionFor(const DeviceGroup& group) {
  LoadOption option = {.description = String(group.name)};
  // The type, no status flags and an empty description.
  option.path.Append(BBS_DEVICE_PATH, BBS_BBS_DP, ByteWriter().U16(group.type).U16(0).U8(0).View());
  return option;
}

}  // namespace

LegacyBios::~LegacyBios() {
  if (descriptions_ != 0) uefi::BootServices().FreePages(descriptions_, 1);
}

EFI_STATUS LegacyBios::Start() {
  if (NumberSetting(u"legacy_bios") == 0) return EFI_SUCCESS;
  EFI_PHYSICAL_ADDRESS page = kLastConventionalByte;
  TRY(uefi::BootServices().AllocatePages(AllocateMaxAddress, EfiBootServicesData, 1, &page));
  descriptions_ = page;
  devices_connected_ = TRY(uefi::ProtocolWatch::Create(kDevicesConnected, [this] {
    if (!installed_) ListDevices();
  }));
  return EFI_SUCCESS;
}

EFI_STATUS LegacyBios::ListDevices() {
  for (const SataDrive& drive : ListSataDrives()) AddDevice(drive);
  MakeOptionsOnFirstStart();
  installed_ = TRY(uefi::InstalledProtocol::Install(protocol_));
  return EFI_SUCCESS;
}

void LegacyBios::AddDevice(const SataDrive& drive) {
  const size_t offset = table_.size() * kDescriptionSize;
  const MutableByteView page(reinterpret_cast<uint8_t*>(descriptions_), EFI_PAGE_SIZE);
  std::array<char, kDescriptionSize> description = {};
  const std::string model = drive.Model();
  Narrow(Format(u"P%d: %a", drive.port, model.substr(0, model.find_last_not_of(' ') + 1)))
      .copy(description.data(), description.size() - 1);
  if (Failed(WriteAt(page, offset, description))) return;
  table_.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                    .DeviceType = drive.is_optical ? BBS_CDROM : BBS_HARDDISK,
                    .DescStringOffset = static_cast<uint16_t>(offset),
                    .DescStringSegment = static_cast<uint16_t>(descriptions_ / kParagraphSize),
                    .DeviceHandle = drive.handle});
}

void LegacyBios::MakeOptionsOnFirstStart() const {
  if (uefi::ReadVariable(kLegacyDevOrder)) return;
  Bytes order;
  for (const DeviceGroup& group : kGroups) {
    LegacyDevOrderGroup devices = {.type = group.type};
    for (size_t index = 0; index < table_.size(); ++index) {
      if (table_[index].DeviceType == group.type) devices.entries.push_back(index);
    }
    if (devices.entries.empty()) continue;
    AppendLegacyGroup(order, devices);
    uefi::WriteVariable({BootOptionName(group.option_number)}, uefi::kStoredRuntime,
                        SerializeLoadOption(OptionFor(group)));
  }
  uefi::WriteVariable(kLegacyDevOrder, uefi::kStoredRuntime, order);
}

EFI_STATUS LegacyBios::LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL* /*self*/,
                                  const EFI_DEVICE_PATH_PROTOCOL* option,
                                  uint32_t /*load_options_size*/, void* /*load_options*/) {
  String priorities;
  for (const BBS_TABLE& entry : Get().table_)
    priorities += Format(u" %X", uint16_t{entry.BootPriority});
  Log(u"legacy boot: type %d, priorities%s",
      GetBbsDeviceType(uefi::DevicePath::Copy(option)).value_or(0), priorities);
  return EFI_DEVICE_ERROR;
}

EFI_STATUS LegacyBios::GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL* /*self*/, uint16_t* hdd_count,
                                  HDD_INFO** hdd_info, uint16_t* bbs_count, BBS_TABLE** bbs_table) {
  *hdd_count = 0;
  *hdd_info = nullptr;
  *bbs_count = static_cast<uint16_t>(Get().table_.size());
  *bbs_table = Get().table_.data();
  return EFI_SUCCESS;
}

}  // namespace vorq::board
