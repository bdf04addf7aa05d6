#include "post/platform/hook_members.h"

#include "base/format.h"
#include "contracts/boot_platform.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/variable_cache.h"
#include "post/boot/image_loader.h"
#include "post/post.h"
#include "uefi/abi/console.h"
#include "uefi/file.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"
#include "uefi/variable.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kLastBoot{u"LastBoot", kBootMarkerGuid};
constexpr uefi::VariableKey kSetupUpdateCount{u"SetUpdateCountVar",
                                              "81C76078-BFDE-4368-9790-570914C01A65"_guid};
constexpr uefi::VariableKey kPcrBitmap{u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid};

struct TpmField {
  size_t setup_offset;
  size_t fact;
};
constexpr TpmField kTpmFields[] = {{20, 19}, {17, 3},  {9, 4},   {16, 8},  {10, 9}, {11, 10},
                                   {12, 11}, {14, 12}, {15, 13}, {19, 14}, {25, 23}};

constexpr uint64_t kTpmRegisters = 0xFED40000;
constexpr uint8_t kNoDevice = 0xFF;

void SetSetupByte(engine::VariableCache& cache, size_t offset, uint32_t value) {
  cache.SetVariableNumber(engine::kVarIndexSetup, offset, 1, value);
}

bool IsInternalVolumeWith(EFI_HANDLE volume, StringView file) {
  const auto* device = uefi::FindProtocol<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (device == nullptr || device->Media->RemovableMedia) return false;
  const Result<uefi::File> root = uefi::File::OpenVolume(volume);
  return root && root->Open(file);
}

}  // namespace

void CallPlatformKeyHook() {
  if (auto* keys = uefi::FindProtocol<PlatformKeyProtocol>()) keys->Poll(keys, 0);
}

void NotifyPlatformBeforeBoot() {
  if (const auto* platform = uefi::FindProtocol<BootNotifyProtocol>()) platform->BeforeBoot();
}

void NotifyPlatformAfterEfiBoot() {
  if (const auto* platform = uefi::FindProtocol<BootNotifyProtocol>()) platform->AfterBoot();
}

void RegisterConsoleInNotify(Post& post) {
  uefi::ProtocolWatch& watch = post.console_in().watch;
  if (uefi::SystemTable().ConIn != nullptr) {
    watch = {};
    uefi::SignalEventGroup(kConsoleInReadyGroup);
  } else if (!watch) {
    const auto notify = [&post] { RegisterConsoleInNotify(post); };
    watch = uefi::ProtocolWatch::Create(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, notify).ValueOr({});
  }
}

void ClearLastBoot() { uefi::DeleteVariable(kLastBoot); }

void IncrementSetupUpdateCount() {
  const uint32_t count = uefi::ReadVariableAs<uint32_t>(kSetupUpdateCount).ValueOr(0) + 1;
  uefi::WriteVariable(kSetupUpdateCount, uefi::kStoredRuntime, BytesOf(count));
}

void SyncTpmSetupFields(Post& post) {
  engine::VariableCache& cache = post.cache();
  const auto* tpm = uefi::FindProtocol<TpmInformation>();
  const Result<uint8_t> discrete =
      ReadAt<uint8_t>(cache.FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid),
                      SetupVariable::kSecurityDeviceDiscrete);
  if (!uefi::LocateProtocol<SetupServicesProtocol>() || tpm == nullptr || !discrete) return;

  for (const TpmField& field : kTpmFields)
    SetSetupByte(cache, field.setup_offset, tpm->facts[field.fact]);
  const bool absent = *discrete != 0 && post.hardware().ReadMmio8(kTpmRegisters) == kNoDevice;
  SetSetupByte(cache, SetupVariable::kSecurityDeviceAbsent, absent ? 1 : 0);

  const uint8_t supported = uefi::ReadVariableField<uint8_t>(kPcrBitmap, 0).ValueOr(0);
  for (size_t bank = 0; bank < SetupVariable::kHashBankCount; ++bank) {
    const uint32_t active = tpm->active_banks & 1U << bank;
    SetSetupByte(cache, SetupVariable::kSupportedHashBanks + bank, supported & 1U << bank);
    // The forms hold the last active bank as 0 or 1.
    SetSetupByte(cache, SetupVariable::kActiveHashBanks + bank,
                 bank + 1 < SetupVariable::kHashBankCount ? active : active >> bank);
  }
}

Result<PlatformCode> ReadPlatformStatusNibble() {
  constexpr uint8_t kLowNibble = 0x0F;
  constexpr uint8_t kTopBit = 0x80;
  auto* platform = TRY(uefi::LocateProtocol<PlatformStatusProtocol>());
  uint8_t value = 0;
  TRY(platform->ReadByte(platform, PlatformStatusProtocol::kPlatformCodeItem, &value));
  return PlatformCode{static_cast<uint8_t>(value & kLowNibble), (value & kTopBit) != 0};
}

void QueryWindowsRecoveryBoot() {
  if (const auto* recovery = uefi::FindProtocol<RecoveryBootProtocol>()) recovery->OnSetupEntry();
}

void BootWindowsBootManagerFromDisk() {
  constexpr size_t kPathCapacity = 101;
  const auto* recovery = uefi::FindProtocol<RecoveryBootProtocol>();
  if (recovery == nullptr) return;
  RecoveryBootRequest request = {};
  recovery->GetRequest(&request);
  if (request.requested != 1 || !recovery->Confirm()) return;

  const String directory =
      Utf16FromBytes(BytesOf(request).subspan(offsetof(RecoveryBootRequest, directory)));
  const String file = EngineSPrintN(kPathCapacity, u"EFI\\%s\\Boot\\bootmgfw.efi", directory);
  for (EFI_HANDLE volume : uefi::LocateHandles(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    if (!IsInternalVolumeWith(volume, file)) continue;
    const Result<EFI_HANDLE> image = LoadImageOnce(uefi::BuildFilePathForHandle(volume, file));
    if (!image) continue;
    uefi::BroadcastProtocolGuid(boot_signal::kImageStarts);
    uefi::BootServices().StartImage(*image, nullptr, nullptr);
  }
}

}  // namespace vorq::post
