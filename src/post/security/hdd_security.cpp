#include "post/security/hdd_security.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/hii_context.h"
#include "engine/hii_strings.h"
#include "engine/post_boxes.h"
#include "post/post.h"
#include "strings/drives.h"
#include "uefi/abi/disk_info.h"
#include "uefi/device_path.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

using Record = HddSecurityDeviceRecord;

// A password as the drive takes it, upper-cased, which leaves no copy on the stack.
struct SentPassword : Pinned {
  explicit SentPassword(StringView text) {
    std::ranges::transform(text.substr(0, kLongestHddPassword), bytes.begin(),
                           [](char16_t unit) { return static_cast<char>(ToUpper(unit)); });
  }
  ~SentPassword() { Wipe(MutableBytesOf(bytes)); }

  HddPassword bytes = {};
};

// In every language of the package, or else in every language of the platform.
StringId AddDeviceNameString(StringView text) {
  const StringId id = engine::NewStringAllLanguages(engine::kOwnPackage, text);
  if (id != kNoString) engine::SetStringPackageLanguages(engine::kOwnPackage, id, text);
  return id;
}

String GetHddSecurityDeviceName(const HddSecurityProtocol& drive) {
  const std::string_view model = AsciiFromBytes(BytesOf(drive.model));
  return Widen(model.substr(0, model.find_last_not_of(' ') + 1));
}

Result<uint32_t> ReadAhciPort(EFI_HANDLE handle) {
  auto* disk = TRY(uefi::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle));
  uint32_t port = 0;
  uint32_t device = 0;
  TRY(disk->WhichIde(disk, &port, &device));
  return port;
}

// `ahci_port` is that of the last AHCI drive met, by which the drives after it are named too.
Result<Record> MakeRecord(HddSecurity& security, EFI_HANDLE handle, size_t position,
                          std::optional<uint32_t>& ahci_port) {
  Record record = {.drive = TRY(uefi::HandleProtocol<HddSecurityProtocol>(handle)),
                   .strings = security.post.engine().hii().own_handle,
                   .handle = handle};
  if (!TRY(uefi::DevicePath::OfHandle(handle)).Find(HARDWARE_DEVICE_PATH, HW_PCI_DP)) {
    return EFI_UNSUPPORTED;
  }
  if (record.drive->bus == HddBus::Ahci) ahci_port = TRY(ReadAhciPort(handle));
  record.locked = (TRY(ReadHddStatus(record)) & HddSecurityProtocol::kLocked) != 0;

  const String model = GetHddSecurityDeviceName(*record.drive);
  const String prefix = ahci_port ? u"P" : engine::GetOwnString(strings::kDrivePrefix);
  record.model_id = AddDeviceNameString(model);
  record.name_id =
      AddDeviceNameString(record.drive->bus == HddBus::Other
                              ? model
                              : Format(u"%s%d:%s", prefix, ahci_port.value_or(position), model));
  record.drive->device_count = &security.shared_count;
  record.drive->device_records = &security.shared_records;
  return record;
}

bool KeepsItsUnlockedState(const AtaIdentifyData& drive) {
  constexpr uint16_t kEnabledOrLocked =
      HddSecurityProtocol::kEnabled | HddSecurityProtocol::kLocked;
  return drive.words[AtaIdentifyData::kSataCapabilities] != UINT16_MAX &&
         (drive.words[AtaIdentifyData::kSataFeatures] & AtaIdentifyData::kPreservesSettings) != 0 &&
         (drive.words[AtaIdentifyData::kSecurityStatus] & kEnabledOrLocked) ==
             HddSecurityProtocol::kEnabled;
}

}  // namespace

uint16_t HddSecurity::EnumerateHddSecurityDevices() {
  const std::vector<EFI_HANDLE> handles = uefi::LocateHandles(HddSecurityProtocol::kGuid);
  if (std::ranges::is_permutation(handles, enumerated_handles)) return shared_count;

  std::vector<Record> found;
  std::optional<uint32_t> ahci_port;
  for (EFI_HANDLE handle : handles) {
    const auto known = std::ranges::find(records, handle, &Record::handle);
    if (known != records.end()) {
      found.push_back(*known);
    } else if (const Result<Record> record = MakeRecord(*this, handle, found.size(), ahci_port)) {
      found.push_back(*record);
    }
  }
  records = std::move(found);
  enumerated_handles = handles;
  shared_records = records.data();
  shared_count = static_cast<uint16_t>(records.size());
  return shared_count;
}

Record* HddSecurity::GetHddSecurityDevice(size_t index) {
  // A drive may have gone since, and its interface with it.
  return index < EnumerateHddSecurityDevices() ? &records[index] : nullptr;
}

Result<uint16_t> ReadHddStatus(const Record& record) {
  uint16_t status = 0;
  TRY(record.drive->GetStatus(record.drive, &status));
  return status;
}

Result<uint32_t> ReadHddPasswordFlags(const Record& record) {
  uint32_t flags = 0;
  TRY(record.drive->GetPasswordFlags(record.drive, &flags));
  return flags;
}

EFI_STATUS UnlockHddWithPassword(StringView text, Record& record, HddPasswordKind kind) {
  const SentPassword password(text);
  if (Failed(record.drive->Unlock(record.drive, kind, password.bytes.data())))
    return EFI_ACCESS_DENIED;
  record.locked = false;
  if (kind == HddPasswordKind::Master) record.unlocked_by_master = true;
  return EFI_SUCCESS;
}

EFI_STATUS HddSecurity::SetHddPassword(size_t index, StringView text, HddPasswordKind kind,
                                       StringView current) {
  const Record* record = GetHddSecurityDevice(index);
  if (record == nullptr) {
    TRY(engine::ShowMessageBox(u"", engine::GetOwnString(strings::kDrivePasswordUnsupported)));
    return EFI_NOT_FOUND;
  }
  if ((TRY(ReadHddStatus(*record)) & HddSecurityProtocol::kLocked) != 0) return EFI_ACCESS_DENIED;
  HddSecurityProtocol* drive = record->drive;
  if (text.empty()) {
    const EFI_STATUS cleared =
        drive->ClearPassword(drive, kind, SentPassword(current).bytes.data());
    return Failed(cleared) ? EFI_SECURITY_VIOLATION : EFI_SUCCESS;
  }
  return drive->SetPassword(drive, kind, SentPassword(text).bytes.data(), 0);
}

void FinishHddSecurity(Post& post) {
  HddSecurity& security = post.hdd_security();
  if (security.frozen) return;
  for (EFI_HANDLE handle : uefi::LocateHandles(HddSecurityProtocol::kGuid)) {
    auto* drive = uefi::FindProtocol<HddSecurityProtocol>(handle);
    if (drive != nullptr && Succeeded(drive->FreezeLock(drive))) security.frozen = true;
  }
}

void DisableSataSettingsPreservation() {
  constexpr AtaCommandBlock kCommand = {
      .feature = AtaCommandBlock::kDisableSataFeature,
      .sector_count = AtaCommandBlock::kSoftwareSettingsPreservation,
      .command = AtaCommandBlock::kSetFeatures};
  for (EFI_HANDLE handle : uefi::LocateHandles(SataControllerProtocol::kGuid)) {
    auto* controller = uefi::FindProtocol<SataControllerProtocol>(handle);
    for (size_t i = 0; controller != nullptr && i < controller->device_count; ++i) {
      if (KeepsItsUnlockedState(controller->devices[i]))
        controller->Execute(controller, i, &kCommand);
    }
  }
}

}  // namespace vorq::post
