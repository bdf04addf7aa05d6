// What board drivers may offer the boot manager, and the moments it announces to them. Every
// interface here is optional.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/abi/types.h"

namespace vorq {

// Each is installed with a null interface and removed at once; listen with RegisterProtocolNotify.
namespace boot_signal {
inline constexpr EFI_GUID kBeforePlatformCheck = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
inline constexpr EFI_GUID kWaitStarts = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
inline constexpr EFI_GUID kWaitEnded = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
inline constexpr EFI_GUID kSetupEntry = "71202EEE-5F53-40D9-AB3D-9E0C26D96657"_guid;
inline constexpr EFI_GUID kSetupLeft = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
inline constexpr EFI_GUID kFirstAttemptReturned = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;
inline constexpr EFI_GUID kBeforeShellFallback = "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;
inline constexpr EFI_GUID kImageStarts = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
inline constexpr EFI_GUID kLaunchReturned = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
inline constexpr EFI_GUID kPasswordPromptStarts = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
inline constexpr EFI_GUID kPasswordRefused = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
inline constexpr EFI_GUID kAdministratorGranted = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
inline constexpr EFI_GUID kUserGranted = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
inline constexpr EFI_GUID kPasswordPromptEnded = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
}  // namespace boot_signal

// Stays installed for as long as an entry chosen in a boot menu runs.
inline constexpr EFI_GUID kBootMenuLaunchGuid = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;
// An event group, signalled once the POST screen is up and console input exists.
inline constexpr EFI_GUID kConsoleInReadyGroup = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;
// The firmware file of the built-in shell.
inline constexpr EFI_GUID kBuiltInShellFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;

// A byte; 1 sends the next boot into the firmware updater.
inline constexpr EFI_GUID kEnterKivUpdateGuid = "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;
inline constexpr char16_t kEnterKivUpdateName[] = u"EnterKivUpdate";
// The vendor of BbsPopupCalled and LastBoot, by which a fast boot knows what the last one did.
inline constexpr EFI_GUID kBootMarkerGuid = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;

// What the board's self test found.
struct PostCheckData {
  static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;

  uint8_t reserved0;
  uint8_t has_warning;
  uint8_t has_error;
  uint8_t reserved3[29];
  void (*RunChecks)();
};
static_assert(offsetof(PostCheckData, RunChecks) == 32);

// Tells the user about the findings, and asks whether to enter setup.
struct PostCheckReportProtocol {
  static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;
  static constexpr EFI_STATUS kEnterSetup = static_cast<EFI_STATUS>(0x88000001);

  EFI_STATUS (*Collect)(PostCheckData* data);
  EFI_STATUS (*Ask)(uint8_t* enter_setup);
};

// Lets a fast boot skip the user password.
struct FastBootPolicy {
  static constexpr EFI_GUID kGuid = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

  uint8_t enabled;
  uint8_t reserved[68];
  uint8_t check_password;
};
static_assert(offsetof(FastBootPolicy, check_password) == 69);

// Loads and starts the image in BootFlow::NoSetup.
struct FastBootLauncherProtocol {
  static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

  EFI_STATUS (*Launch)();
};

// Supplies the picture of BootFlow::ShowImage.
struct BootFlowImageProtocol {
  static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

  EFI_STATUS (*Finish)(BootFlowImageProtocol* self);
  EFI_STATUS (*GetImage)(BootFlowImageProtocol* self, uint64_t* x, uint64_t* y, uint8_t** bmp);
};

struct [[gnu::packed]] RecoveryBootRequest {
  uint8_t requested;
  char16_t directory[100];  // Below \EFI.
};
static_assert(sizeof(RecoveryBootRequest) == 201);

// Has the boot manager of an internal disk started ahead of the chosen option.
struct RecoveryBootProtocol {
  static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

  void* reserved0;
  void (*OnSetupEntry)();
  bool (*Confirm)();
  void (*GetRequest)(RecoveryBootRequest* request);
};

struct LegacyClearRegion {
  uint64_t base;  // 0: no region.
  uint64_t size;
};

// Copies tables to where a legacy operating system searches for them, below 1 MiB.
struct LegacyTableProtocol {
  static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

  void* reserved0;
  EFI_STATUS (*Place)
  (const void* table, uint64_t alignment, uint64_t size, LegacyClearRegion* region);
};

struct PlatformKeyProtocol {
  static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

  void* reserved0;
  EFI_STATUS (*Poll)(PlatformKeyProtocol* self, uint64_t reserved);
};

struct BootNotifyProtocol {
  static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

  void (*BeforeBoot)();
  void (*AfterBoot)();
};

// The values pass unread into the Setup record, whose forms give them their meaning.
struct TpmInformation {
  static constexpr EFI_GUID kGuid = "BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"_guid;

  uint8_t facts[24];
  uint32_t active_banks;
};
static_assert(sizeof(TpmInformation) == 28);

struct PlatformStatusProtocol {
  static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;
  static constexpr uint64_t kPlatformCodeItem = 0x83B0;

  void* reserved0;
  EFI_STATUS (*ReadByte)(PlatformStatusProtocol* self, uint64_t item, uint8_t* value);
};

}  // namespace vorq
