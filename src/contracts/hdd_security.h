// The ATA security feature set, as the board's storage drivers offer it and as forms see it.
#pragma once

#include <array>

#include "uefi/variable.h"

namespace vorq {

enum class HddPasswordKind : uint16_t { User = 0, Master = 1 };
enum class HddBus : uint8_t { Ide = 0, Ahci = 1, Other = 2 };

inline constexpr size_t kLongestHddPassword = 32;
// ASCII, filled up with zeros.
using HddPassword = std::array<char, kLongestHddPassword + 1>;

struct HddSecurityProtocol;

// What the setup driver keeps about one drive. The drive's own driver may read it.
struct HddSecurityDeviceRecord {
  HddSecurityProtocol* drive;
  void* strings;  // The HII handle of the two names.
  StringId model_id;
  StringId name_id;
  bool locked;
  bool unlocked_by_master;
  bool prompted;
  // Always zero: a password is kept only for the call that sends it to the drive.
  HddPassword password;
  EFI_HANDLE handle;
};
static_assert(sizeof(HddSecurityDeviceRecord) == 64);

// One on each drive's handle.
struct HddSecurityProtocol {
  static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;
  using Self = HddSecurityProtocol;

  // The status.
  static constexpr uint16_t kSupported = 0x01;
  static constexpr uint16_t kEnabled = 0x02;
  static constexpr uint16_t kLocked = 0x04;
  static constexpr uint16_t kFrozen = 0x08;
  static constexpr uint16_t kCountExpired = 0x10;
  // The password flags.
  static constexpr uint32_t kMasterUsable = 1U << 16;
  static constexpr uint32_t kUserInstalled = 1U << 17;

  EFI_STATUS (*GetStatus)(Self* self, uint16_t* status);
  EFI_STATUS (*SetPassword)(Self* self, HddPasswordKind kind, const char* text, uint16_t revision);
  EFI_STATUS (*Unlock)(Self* self, HddPasswordKind kind, const char* text);
  EFI_STATUS (*ClearPassword)(Self* self, HddPasswordKind kind, const char* current);
  EFI_STATUS (*FreezeLock)(Self* self);
  void* reserved5;
  EFI_STATUS (*GetPasswordFlags)(Self* self, uint32_t* flags);

  HddBus bus;  // On Ahci, the handle also carries Disk Info.
  char model[40];
  // The setup driver points these at its count of drives and at its array of records.
  const uint16_t* device_count;
  HddSecurityDeviceRecord* const* device_records;
};

// A storage driver installs this on a controller once its drives carry the protocol above, and
// waits for the two answers before it reads them.
inline constexpr EFI_GUID kHddSecurityReadyGuid = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
inline constexpr EFI_GUID kHddControllerVerifiedGuid = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
inline constexpr EFI_GUID kHddPasswordsVerifiedGuid = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;

inline constexpr EFI_GUID kHddPromptStartsSignal = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
inline constexpr EFI_GUID kHddPromptEndedSignal = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;

// The selected drive, for the forms. All but the count are 0 or 1.
struct HddSecuritySetupRecord {
  static constexpr uefi::VariableKey kKey = {u"IDESecDev",
                                             "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid};

  uint16_t drive_count;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t user_installed;
  uint16_t master_usable;
  uint16_t master_editable;
  uint16_t master_usable_copy;
  // The password questions name these places, but what is typed goes only to the drive.
  char16_t user_password[kLongestHddPassword];
  char16_t master_password[kLongestHddPassword];
};
static_assert(sizeof(HddSecuritySetupRecord) == 146);
static_assert(offsetof(HddSecuritySetupRecord, user_password) == 18);

struct [[gnu::packed]] AtaCommandBlock {
  static constexpr uint8_t kSetFeatures = 0xEF;
  static constexpr uint8_t kDisableSataFeature = 0x90;
  static constexpr uint16_t kSoftwareSettingsPreservation = 6;

  uint8_t reserved0[12];
  uint8_t feature;
  uint8_t reserved13;
  uint16_t sector_count;
  uint8_t reserved16[7];
  uint8_t command;
  uint8_t reserved24[25];
};
static_assert(sizeof(AtaCommandBlock) == 49 && offsetof(AtaCommandBlock, command) == 23);

// The words of a drive's IDENTIFY data that concern its security.
struct AtaIdentifyData {
  static constexpr size_t kSataCapabilities = 76;  // All ones on a drive that is not SATA.
  static constexpr size_t kSataFeatures = 78;
  static constexpr uint16_t kPreservesSettings = 0x40;
  static constexpr size_t kSecurityStatus = 128;  // With the bits of HddSecurityProtocol's status.

  std::array<uint16_t, 256> words;
};

// One for each SATA controller.
struct SataControllerProtocol {
  static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

  size_t device_count;
  const AtaIdentifyData* devices;
  EFI_STATUS (*Execute)
  (SataControllerProtocol* self, size_t device, const AtaCommandBlock* command);
};

}  // namespace vorq
