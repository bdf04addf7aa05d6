// The cache, the save, the form browser and the setup services.
#include "engine/values.h"

#include <gmock/gmock.h>

#include "board_rig.h"
#include "contracts/config_string.h"
#include "contracts/engine_setup_record.h"
#include "contracts/setup_variable.h"
#include "engine/config_routing.h"
#include "engine/defaults.h"
#include "engine/form_browser.h"
#include "engine/forms/callback_state.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/save.h"
#include "engine/setup_services.h"
#include "engine/variable_cache.h"
#include "fake/faults.h"
#include "fake/handles.h"
#include "fake/hardware.h"
#include "forms/setup.h"
#include "uefi/event.h"
#include "uefi/pool.h"

namespace vorq::test {
namespace {

using namespace engine;
using namespace forms::setup::question;
using testing::ElementsAre;
namespace field = forms::setup::field;
namespace variable = forms::setup::variable;

class SetupValues : public testing::Test, protected BoardRig {
 protected:
  SetupValues() { EnterSetup(); }

  void Protect(const forms::FormVariable& v) { firmware.variables().Protect(v.name, v.guid); }

  static EFI_STATUS Change(String text, const forms::FormVariable& v = variable::kSetup) {
    size_t size = TerminatedBytes(text).size();
    const EFI_FORM_BROWSER2_PROTOCOL& browser = Engine::Get().form_browser().protocol();
    return browser.BrowserCallback(&browser, &size, text.data(), false, &v.guid, v.name);
  }
  static EFI_STATUS SendForm(EFI_HII_HANDLE handle) {
    const EFI_FORM_BROWSER2_PROTOCOL& browser = Engine::Get().form_browser().protocol();
    return browser.SendForm(&browser, &handle, 1, nullptr, 0, nullptr, nullptr);
  }
};

TEST_F(SetupValues, AValueGrowsOnWritesAndReadsAsZerosBeyondItsEnd) {
  constexpr VariableIndex kWithoutValue = 21;
  EXPECT_EQ(Values::Get().cache.GetVariableNumber(kWithoutValue, 0, 1).Status(),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(Values::Get().cache.SetVariableNumber(kWithoutValue, 10, 4, 0x44332211), EFI_SUCCESS);
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(kWithoutValue).size(), 14u);
  EXPECT_EQ(*Values::Get().cache.GetVariableNumber(kWithoutValue, 12, 4), 0x4433u);
  EXPECT_EQ(*Values::Get().cache.GetVariableNumber(kWithoutValue, 99, 4), 0u);
  EXPECT_EQ(Values::Get().cache.SetVariableNumber(999, 0, 1, 1), EFI_INVALID_PARAMETER);
}

TEST_F(SetupValues, OnlyEditsOfSettingsCountAsChanges) {
  Values::Get().cache.AcknowledgeChanges();
  Values::Get().cache.SetVariableNumber(kVarIndexBootOptionCount, 0, 2, 1);
  Values::Get().cache.SetVariableValueQuiet(kVarIndexSetup, 0, Bytes{1});
  EXPECT_FALSE(Values::Get().cache.changed());
  Values::Get().cache.SetVariableNumber(kVarIndexSetup, 0, 1, 1);
  EXPECT_TRUE(Values::Get().cache.changed());
}

TEST_F(SetupValues, TheLanguageIsStoredAtOnceAndOnlyFromARowThatExists) {
  EXPECT_EQ(Edit(kLanguage, 2), EFI_SUCCESS);
  EXPECT_EQ(Stored(variable::kPlatformLang), ToVector(BytesOf("chs")));
  EXPECT_EQ(Edit(kLanguage, 3), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SubmitPageTree(Engine::Get(), Page(kStartFormId).page_number), EFI_SUCCESS);
  EXPECT_EQ(Stored(variable::kPlatformLang), ToVector(BytesOf("chs")));
  EXPECT_EQ(Value(kLanguage), 2u);
}

TEST_F(SetupValues, ASaveFailsOnlyForAChangedValueAndStillWritesTheRest) {
  Protect(variable::kSetup);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);

  Edit(kUsbTimeout, 5);
  Edit(kCpuFanProfile, 2);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_WRITE_PROTECTED);
  EXPECT_EQ(Stored(field::kCpuFanProfile), 2u);
  EXPECT_EQ(Value(kUsbTimeout), 5u);
}

TEST_F(SetupValues, AStoreThatCanBeNeitherReadNorWrittenFailsASaveOnlyOnceEdited) {
  firmware.faults().FailFrom("Hii.ExtractConfig", EFI_UNSUPPORTED);
  firmware.faults().FailFrom("Hii.RouteConfig", EFI_ABORTED);
  Values::Get().cache.Load(CacheFallback::StdDefaults);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  Edit(kUsbTimeout, 5);
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_DEVICE_ERROR) << "and never kSaveRefused";
}

TEST_F(SetupValues, APageTreeIsSubmittedAndDiscardedWithoutOtherPages) {
  Edit(kUsbTimeout, 5);  // On a form below Advanced.
  Edit(kNumLock, 0);     // In the same variable, below Boot.
  EXPECT_EQ(SubmitPageTree(Engine::Get(), Page(kAdvancedFormId).page_number), EFI_SUCCESS);
  EXPECT_EQ(Stored(field::kUsbTimeout), 5u);
  EXPECT_EQ(Stored(field::kNumLock), 1u);

  Edit(kUsbTimeout, 6);
  EXPECT_EQ(DiscardPageTree(Engine::Get(), Page(kAdvancedFormId).page_number), EFI_SUCCESS);
  EXPECT_EQ(Value(kUsbTimeout), 5u);
  EXPECT_EQ(Value(kNumLock), 0u);

  // The date and the time have no place in any variable.
  SubmitPageTree(Engine::Get(), Page(kStartFormId).page_number);
  DiscardPageTree(Engine::Get(), Page(kStartFormId).page_number);
  EXPECT_EQ(Stored(variable::kSetup).size(), variable::kSetup.size);
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(kVarIndexSetup).size(),
            variable::kSetup.size);
}

TEST_F(SetupValues, AShortEngineRecordIsCompleted) {
  const Bytes password(sizeof(PasswordField), 0x41);
  firmware.variables().Put(EngineSetupRecord::kName, EngineSetupRecord::kGuid, password,
                           fake::kStored);
  EXPECT_EQ(ReinitializeVariables(Engine::Get()), EFI_SUCCESS);
  Bytes whole = password;
  whole.resize(sizeof(EngineSetupRecord));
  EXPECT_EQ(Stored(variable::kKLORVXSetup), whole);
}

TEST_F(SetupValues, TheBrowserChangesBlocksAtTheirOffsetsAndOnlyDuringACall) {
  Bytes expected = Values::Get().cache.GetCachedVariableCopy(kVarIndexSetup);
  EXPECT_EQ(Change(u"OFFSET=0&WIDTH=1&VALUE=1"), EFI_UNSUPPORTED);

  const ScopedValue calling(Engine::Get().callbacks().form_callback_active, true);
  EXPECT_EQ(Change(u"OFFSET=10&WIDTH=2&VALUE=1234&OFFSET=1c5&WIDTH=1&VALUE=7"), EFI_SUCCESS);
  WriteAt(expected, 0x10, uint16_t{0x1234});
  expected.back() = 7;
  EXPECT_EQ(Change(u"OFFSET=0&WIDTH=1&VALUE=1&OFFSET=1c5&WIDTH=2&VALUE=7"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Change(u"OFFSET=0&WIDTH=1&VALUE=1", variable::kZuvo), EFI_NOT_FOUND);
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(kVarIndexSetup), expected);

  const forms::FormVariable& states = variable::kSecureVarPresent;
  EXPECT_EQ(WriteBrowserVarStore(Engine::Get(), Bytes{1, 2, 3, 4, 5, 6}, states.guid, states.name),
            EFI_SUCCESS);
  EXPECT_THAT(Values::Get().cache.GetCachedVariableCopy(states.index),
              ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(SetupValues, ABlockIsExtractedAndTheNetworkDriversStoreIsNeverRouted) {
  VariableRecord record = Engine::Get().variables()[kVarIndexSetup];
  EXPECT_EQ(*ExtractVarStoreConfig(Engine::Get(), record, field::kSerialAddress.offset, 2),
            Words({0x3F8}));

  record.vendor_guid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
  EXPECT_EQ(RouteVariableConfig(Engine::Get(), record, Bytes{1}), EFI_NOT_FOUND);
  SetName(record, u"UndiNVData");
  EXPECT_EQ(RouteVariableConfig(Engine::Get(), record, Bytes{1}), EFI_SUCCESS);
}

TEST_F(SetupValues, AnActionRoutesItsConfigurationString) {
  ControlRecord control = Control(kKestoProfile);
  firmware.variables().writes.clear();
  EXPECT_EQ(RouteActionConfig(Engine::Get(), control), EFI_SUCCESS);
  EXPECT_THAT(firmware.variables().writes, testing::IsEmpty());

  const String header = *GetConfigHeader(Engine::Get().variables()[kVarIndexSetup]);
  auto action = control.question.As<EFI_IFR_ACTION>();
  action.QuestionConfig = NewStringAllLanguages(
      control.hii_handle, AppendOffsetWidth(header, field::kUsbTimeout.offset, 1) + u"&VALUE=b");
  control.question = Opcode(BytesOf(action));
  EXPECT_EQ(RouteActionConfig(Engine::Get(), control), EFI_SUCCESS);
  EXPECT_EQ(Stored(field::kUsbTimeout), 11u);
}

TEST_F(SetupValues, SendFormRunsSetupAtApplicationLevelOnItsHandles) {
  boot.run_setup = [this] {
    EXPECT_EQ(uefi::CurrentTpl(), TPL_APPLICATION);
    EXPECT_THAT(Values::Get().send_form->handles, ElementsAre(owner.hii_handle()));
    EXPECT_TRUE(Values::Get().cache.exists());
    return EFI_TIMEOUT;
  };
  Values::Get().cache.Free();
  const uefi::ScopedTpl callers_level(TPL_CALLBACK);
  EXPECT_EQ(SendForm(owner.hii_handle()), EFI_TIMEOUT);
  EXPECT_EQ(uefi::CurrentTpl(), TPL_CALLBACK);
  EXPECT_FALSE(Values::Get().send_form);

  // An existing cache is read again, for other drivers may have changed their variables since.
  Bytes setup = Stored(variable::kSetup);
  setup[field::kUsbTimeout.offset] = 7;
  firmware.variables().Put(variable::kSetup.name, variable::kSetup.guid, setup);
  boot.run_setup = [] { return Value(kUsbTimeout) == 7 ? EFI_SUCCESS : EFI_ABORTED; };
  EXPECT_EQ(SendForm(owner.hii_handle()), EFI_SUCCESS);

  EXPECT_EQ(SendForm(Engine::Get().hii().own_handle), EFI_NOT_FOUND);
  boot.session_active = true;
  EXPECT_EQ(SendForm(owner.hii_handle()), EFI_UNSUPPORTED);
  EXPECT_THAT(boxes.shown, testing::SizeIs(1));
}

TEST_F(SetupValues, OtherDriversEditTheCacheInPlaceForAsLongAsThereIsOne) {
  InstallSetupServicesProtocol();
  InstallSetupServicesProtocol();
  EXPECT_EQ(firmware.handles().TimesSignalled(kSetupEnteredSignal), 2u);
  const auto& services = *firmware.handles().Find<SetupServicesProtocol>(firmware.image_handle());

  void* data = nullptr;
  uint64_t size = 0;
  const EFI_GUID* guid = &variable::kSetup.guid;
  EXPECT_EQ(services.FindCachedVariable(u"Setup", &EFI_GLOBAL_VARIABLE, &data, &size),
            EFI_NOT_FOUND);
  ASSERT_EQ(services.FindCachedVariable(u"Setup", guid, &data, &size), EFI_SUCCESS);
  static_cast<uint8_t*>(data)[field::kUsbTimeout.offset] = 3;
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  const uefi::PoolPtr<void> stored(services.ReadVariableByIndex(kVarIndexSetup, &size));
  EXPECT_EQ(ViewOf(stored.get(), size)[field::kUsbTimeout.offset], 3);

  VariableCacheInfo info;
  ASSERT_EQ(services.GetVariableCacheInfo(&info), EFI_SUCCESS);
  EXPECT_EQ(info.cache[kVarIndexSetup].data, data);
  EXPECT_EQ(info.cache[variable::kZuvo.index].size, variable::kZuvo.size);
  services.LoadStdDefaults();
  EXPECT_EQ(Value(kUsbTimeout), 20u);

  Values::Get().cache.Free();
  EXPECT_EQ(services.FindCachedVariable(u"Setup", guid, &data, &size), EFI_NOT_FOUND);
  services.LoadStdDefaults();
  EXPECT_EQ(firmware.handles().TimesSignalled(kDefaultsLoadedSignal), 1u);
}

TEST_F(SetupValues, OnlyTheCmosFlagIsClearedBeforeAReset) {
  using Access = fake::AddressSpace::Access;
  ClearCmosFlagBeforeReset();
  EXPECT_THAT(firmware.hardware().ports.writes,
              ElementsAre(Access{0x72, 0x84}, Access{0x73, 0xFD}));
}

}  // namespace
}  // namespace vorq::test
