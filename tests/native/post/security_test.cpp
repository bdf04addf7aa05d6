#include "base/build_settings.h"
#include "base/byte_writer.h"
#include "contracts/config_string.h"
#include "contracts/default_store.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/setup_services.h"
#include "engine/values.h"
#include "fake/console.h"
#include "fake/hardware.h"
#include "fake/tables.h"
#include "post/platform/csm_policy.h"
#include "post/platform/hook_members.h"
#include "post/security/passwords.h"
#include "post/security/secure_boot_keys.h"
#include "post/security/signature_list.h"
#include "post/ui_provider.h"
#include "support/boot_fixture.h"
#include "uefi/abi/acpi.h"
#include "uefi/abi/hash.h"
#include "uefi/abi/signature_list.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

class PasswordTest : public BootTest {
 protected:
  void Install(StringView user, StringView administrator) {
    EngineSetupRecord record = {};
    CopyBytes(record.user_password, EncodePasswordCopy(user, sizeof(PasswordField)));
    CopyBytes(record.administrator_password,
              EncodePasswordCopy(administrator, sizeof(PasswordField)));
    SetRecord(record);
    Start();
    Cache().Load();
    post_.access_level = AccessLevel::None;
  }
};

TEST_F(PasswordTest, WhatIsTypedDecidesTheLevel) {
  constexpr StringView kLongest = u"12345678901234567890";
  const struct {
    StringView user, administrator, typed;
    AccessLevel level;
  } cases[] = {
      {u"abc", u"xyz", u"ABC", AccessLevel::User},
      {u"abc", u"xyz", u"xyq\bz", AccessLevel::Administrator},
      {u"abc", u"abc", u"abc", AccessLevel::Administrator},
      {u"abc", u"", u"abc", AccessLevel::Administrator},
      {u"", kLongest, u"12345678901234567890123", AccessLevel::Administrator},
      {u"abc", u"", u"", AccessLevel::None},
      {u"", u"xyz", u"", AccessLevel::None},
      {u"abc", u"xyz", u"abcd", AccessLevel::None},
  };
  for (const auto& [user, administrator, typed, level] : cases) {
    Install(user, administrator);
    firmware_.keyboard().TypeWhenIdle(String(typed) + u"\r");
    uint8_t tries = 1;
    EXPECT_EQ(PromptForPassword(post_, tries), level) << Narrow(typed);
    EXPECT_EQ(post_.access_level, level);
  }
}

TEST_F(PasswordTest, TheSetupGateLetsAUserInAndAsksOnlyOnce) {
  Install(u"abc", u"xyz");
  firmware_.runner().Start([this] { CheckSetupPassword(post_); });
  firmware_.keyboard().Type(u"abc");
  EXPECT_TRUE(firmware_.text_screen().Shows(u"*** "));
  firmware_.keyboard().Type(u"\r");
  EXPECT_FALSE(firmware_.runner().running());
  EXPECT_FALSE(firmware_.text_screen().Shows(u"Enter Password"));
  EXPECT_EQ(firmware_.handles().TimesSignalled(boot_signal::kUserGranted), 1);
  EXPECT_FALSE(CheckBootPassword(post_));
}

TEST_F(PasswordTest, ARecordOfAnotherSizeHoldsNoPassword) {
  PutBytes({EngineSetupRecord::kName, EngineSetupRecord::kGuid}, Bytes(82, 'A'));
  Start();
  EXPECT_FALSE(CheckBootPassword(post_));
  CheckSetupPassword(post_);
  EXPECT_EQ(post_.access_level, AccessLevel::Administrator);
}

TEST_F(PasswordTest, AProviderThatAppearsLateReadsLiveStateAndItsRefusalHalts) {
  Install(u"abc", u"");
  EXPECT_FALSE(ShareEngineStateWithUiProvider(post_));
  static std::map<UiSharedData, void*> shared;
  UiProviderProtocol provider = {};
  provider.Attach = [](auto...) {};
  provider.ShareData = [](UiSharedData id, bool, void*, void* second) {
    shared[id] = second;
    return EFI_SUCCESS;
  };
  provider.PromptForPassword = [](auto...) { return AccessLevel::None; };
  firmware_.handles().Install(provider);
  firmware_.runner().Start([this] { CheckBootPassword(post_); });
  firmware_.keyboard().Type(u"abc\r");
  EXPECT_TRUE(firmware_.runner().running());
  EXPECT_EQ(shared.size(), 10);
  EXPECT_EQ(shared[UiSharedData::Status], &post_.status);
}

Bytes List(const EFI_GUID& type, ByteView signature, uint32_t header_size = 0) {
  const auto size = static_cast<uint32_t>(sizeof(EFI_GUID) + signature.size());
  return ByteWriter()
      .Write(EFI_SIGNATURE_LIST{type, size + 28, header_size, size})
      .Zeros(sizeof(EFI_GUID))
      .Append(signature)
      .Take();
}
Bytes Digest(uint8_t fill) { return List(EFI_CERT_SHA256_GUID, Bytes(32, fill)); }

using PlatformTest = BootTest;

TEST_F(PlatformTest, KeyStatesCompareWithTheDefaultsAndTheKnownCertificates) {
  // Stands in for SHA-256: a certificate's first bytes are its digest.
  EFI_HASH_PROTOCOL hash = {
      .Hash = [](auto, auto, auto, const uint8_t* message, uint64_t size, EFI_HASH_OUTPUT* out) {
        CopyBytes(*out->Sha256Hash, {message, size});
        return EFI_SUCCESS;
      }};
  firmware_.handles().Install(hash);
  Bytes known = HexTextToBufferReversed(Widen(settings::kKnownCertificateDigests[0]));
  std::ranges::reverse(known);
  const auto put = [this](StringView name, const Bytes& value) {
    PutBytes({name, EFI_IMAGE_SECURITY_DATABASE_GUID}, value);
  };
  put(u"dbx", Digest(1));
  PutBytes({u"dbxDefault"}, Digest(2));
  put(u"dbr", fake::Join({Digest(1), List(EFI_CERT_X509_GUID, known)}));
  put(u"db", fake::Join({Digest(1), Digest(2)}));
  PutBytes({u"dbDefault"}, Digest(2));
  PutBytes({u"KEK"}, Digest(3));
  PutBytes({u"KEKDefault"}, Digest(3));
  Start();
  const uefi::VariableKey states = {u"SecureVarPresent", kSetupFormsetGuid};
  ComputeSecureBootKeyStates();
  EXPECT_THAT(*uefi::GetVariableCopy(states), ElementsAre(1, 0, 4, 3, 2, 0));

  put(u"db", List(EFI_CERT_SHA256_GUID, Bytes(32), 16));
  PutBytes({u"PK"}, Digest(4));
  ComputeSecureBootKeyStates();
  EXPECT_THAT(*uefi::GetVariableCopy(states), ElementsAre(1, 0, 4, 3, 2, 0));
}

TEST(SignatureListTest, SizesThatDoNotFitAreRefused) {
  EXPECT_EQ(*CountSignatureListEntries(fake::Join({Digest(1), Digest(2)})), 2);
  EXPECT_FALSE(CountSignatureListEntries({}));
  EXPECT_FALSE(CountSignatureListEntries(fake::Join({Digest(1), Bytes(27)})));
  EXPECT_FALSE(CountSignatureListEntries(List(kSetupFormsetGuid, Bytes(32))));
  for (const uint32_t signature_size : {15, 81}) {
    Bytes list = List(EFI_CERT_X509_GUID, Bytes(64));
    WriteAt(list, offsetof(EFI_SIGNATURE_LIST, SignatureSize), signature_size);
    EXPECT_FALSE(GetLeadingCertificates(list)) << signature_size;
  }
}

class SetupRecordTest : public BootTest {
 protected:
  MutableByteView EnterWith(uint8_t launch_csm) {
    Bytes stored(SetupVariable::kSize);
    stored[SetupVariable::kLaunchCsm] = launch_csm;
    PutBytes({SetupVariable::kName, SetupVariable::kGuid}, stored);
    Put({u"SecureBootSetup", kSetupFormsetGuid}, uint8_t{1});
    Start();
    Cache().SetWholeVariable(engine::kVarIndexSetup, stored, engine::ChangeNote::Quiet);
    engine::CallHook(engine::HookId::HookSetupEntryDone);
    return Cache().FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  }
};

TEST_F(SetupRecordTest, SecureBootKeepsTheCsmOffUnlessItIsForced) {
  PutWords(kDefaultBootOrder, {1});
  MutableByteView setup = EnterWith(1);
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);
  EXPECT_EQ(setup[SetupVariable::kLaunchCsm], 2);
  // From the boot device control to the policy of the other option ROMs.
  constexpr uint8_t kAutomaticPolicies[] = {0, 5, 5, 2, 5};
  EXPECT_THAT(
      ToVector(setup.subspan(SetupVariable::kBootDeviceControl, std::size(kAutomaticPolicies))),
      testing::ElementsAreArray(kAutomaticPolicies));
  EXPECT_TRUE(Exists(kDefaultBootOrder));
  setup[SetupVariable::kCsmChoice] = 1;  // Changed and saved again in the same session.
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);
  EXPECT_EQ(setup[SetupVariable::kLaunchCsm], 1);
  setup[SetupVariable::kCsmChoice] = 0;
  setup[SetupVariable::kBootDeviceControl] = 9;
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);
  EXPECT_EQ(setup[SetupVariable::kBootDeviceControl], 0);

  Put({u"ForceCsmEnable", SetupVariable::kGuid}, uint8_t{0});
  setup = EnterWith(2);
  uefi::BroadcastProtocolGuid(kSaveStartedSignal);
  EXPECT_EQ(setup[SetupVariable::kLaunchCsm], 1);
  EXPECT_FALSE(Exists(kDefaultBootOrder));
}

TEST_F(SetupRecordTest, TheLegacyRegionIsClearedAndItsProtectionComesBack) {
  EnterWith(1);
  Bytes region(64, 0xAA);
  post_.csm().clear_region = {reinterpret_cast<uint64_t>(region.data()), region.size()};
  auto& msrs = firmware_.hardware().msrs;
  msrs = {{0x26C, 1}, {0x26D, 2}, {0x26E, 3}, {0x26F, 4}, {0xC0010010, 5}};
  const auto before = msrs;
  ClearMemoryBeforeLegacyBoot(post_);
  EXPECT_EQ(region, Bytes(64));
  EXPECT_EQ(msrs, before);
}

TEST_F(SetupRecordTest, TheAnchorsAreCopiedBelowOneMegabyteUnlessTheBoardHasDoneSo) {
  struct Placed {
    const void* table;
    uint64_t alignment;
    uint64_t size;
    bool fills_region;
    bool operator==(const Placed&) const = default;
  };
  static std::vector<Placed> placed;
  LegacyTableProtocol tables = {};
  tables.Place = [](const void* table, uint64_t alignment, uint64_t size,
                    LegacyClearRegion* region) {
    placed.push_back({table, alignment, size, region != nullptr});
    if (region != nullptr) *region = {0xE0000, 0x1000};
    return EFI_SUCCESS;
  };
  firmware_.handles().Install(tables);
  uint8_t rsdp[36] = {};
  uint8_t smbios[31] = {};
  PrepareExitFlagRegion(post_);  // No ACPI tables yet.
  EXPECT_THAT(placed, IsEmpty());

  firmware_.tables().InstallConfigurationTable(&ACPI_10_TABLE_GUID, rsdp);
  firmware_.tables().InstallConfigurationTable(&SMBIOS_TABLE_GUID, smbios);
  PrepareExitFlagRegion(post_);
  ASSERT_EQ(placed.size(), 3);
  EXPECT_EQ(placed[0], (Placed{rsdp, 16, 36, true}));
  EXPECT_THAT(ToVector(ViewOf(placed[1].table, 5)), ElementsAre('I', 'F', 'E', '$', 0));
  EXPECT_EQ(placed[1], (Placed{placed[1].table, 16, 5, false}));
  EXPECT_EQ(placed[2], (Placed{smbios, 16, 31, false}));
  EXPECT_EQ(post_.csm().clear_region.base, 0xE0000);

  placed.clear();
  Put({u"Exitflag", LegacyTableProtocol::kGuid}, uint8_t{1});
  PrepareExitFlagRegion(post_);
  EXPECT_THAT(placed, IsEmpty());
}

TEST_F(SetupRecordTest, TheTpmsFactsReturnAfterDefaults) {
  constexpr size_t kBanks = SetupVariable::kHashBankCount;
  TpmInformation tpm = {.active_banks = 0x16};
  // One of the facts that the Setup variable shows, and its byte there.
  constexpr size_t kMirroredFact = 19;
  constexpr size_t kFactMirror = 20;
  tpm.facts[kMirroredFact] = 7;
  firmware_.handles().Install(tpm);
  Put({u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid}, uint32_t{0x12});
  const MutableByteView setup = EnterWith(1);
  setup[SetupVariable::kSecurityDeviceDiscrete] = 1;
  SyncTpmSetupFields(post_);
  EXPECT_EQ(setup[kFactMirror], 7);
  EXPECT_EQ(setup[SetupVariable::kSecurityDeviceAbsent], 1);
  EXPECT_THAT(ToVector(setup.subspan(SetupVariable::kSupportedHashBanks, kBanks)),
              ElementsAre(0, 2, 0, 0, 0x10));
  EXPECT_THAT(ToVector(setup.subspan(SetupVariable::kActiveHashBanks, kBanks)),
              ElementsAre(0, 2, 4, 0, 1));
}

TEST_F(PlatformTest, AFailedReadOfThePlatformCodeIsAnError) {
  PlatformStatusProtocol platform = {.ReadByte = [](auto, auto, uint8_t* value) {
    *value = 0x93;
    return EFI_SUCCESS;
  }};
  firmware_.handles().Install(platform);
  EXPECT_EQ(ReadPlatformStatusNibble()->nibble, 3);
  platform.ReadByte = [](auto...) { return EFI_DEVICE_ERROR; };
  EXPECT_EQ(ReadPlatformStatusNibble().Status(), EFI_DEVICE_ERROR);
}

// The small members of the hook points tell the platform's drivers of keys, boots and saves.
TEST_F(PlatformTest, ThePlatformHearsOfKeyPollsBootsAndSaves) {
  using engine::HookId;
  static int polls = 0;
  static int boots = 0;
  static int returns = 0;
  PlatformKeyProtocol keys = {.Poll = [](auto, uint64_t) {
    ++polls;
    return EFI_SUCCESS;
  }};
  BootNotifyProtocol notify = {[] { ++boots; }, [] { ++returns; }};
  firmware_.handles().Install(keys);
  firmware_.handles().Install(notify);
  Start();
  engine::CallPollPostKeysHook();
  EXPECT_EQ(polls, 1);
  engine::CallHook(HookId::HookBeforeEfiBoot);
  engine::CallHook(HookId::HookAfterEfiBoot);
  EXPECT_EQ(std::pair(boots, returns), std::pair(1, 1));

  const uefi::VariableKey count = {u"SetUpdateCountVar",
                                   "81C76078-BFDE-4368-9790-570914C01A65"_guid};
  engine::CallHook(HookId::HookAfterSave);
  engine::CallHook(HookId::HookAfterSave);
  EXPECT_EQ(uefi::ReadVariableAs<uint32_t>(count).ValueOr(0), 2);

  Put({u"LastBoot", kBootMarkerGuid}, uint8_t{1});
  engine::CallHook(HookId::HookAfterLegacyBoot);
  EXPECT_FALSE(Exists({u"LastBoot", kBootMarkerGuid}));
}

// Listeners of the group learn of the console input once it is there, also when it comes late.
TEST_F(PlatformTest, ConsoleInputIsAnnouncedWhenItArrives) {
  int announced = 0;
  EFI_EVENT listener = nullptr;
  uefi::BootServices().CreateEventEx(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); },
      &announced, &kConsoleInReadyGroup, &listener);
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = std::exchange(uefi::SystemTable().ConIn, nullptr);
  RegisterConsoleInNotify(post_);
  EXPECT_EQ(announced, 0);
  uefi::SystemTable().ConIn = input;
  firmware_.handles().Install(*input);
  EXPECT_EQ(announced, 1);
  RegisterConsoleInNotify(post_);
  EXPECT_EQ(announced, 2);
  uefi::BootServices().CloseEvent(listener);
}

}  // namespace
}  // namespace vorq::post
