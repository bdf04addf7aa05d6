// What a user does in setup, on the reference board's forms.
#include <gmock/gmock.h>

#include <set>

#include "board_rig.h"
#include "contracts/engine_setup_record.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/defaults.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/page_set.h"
#include "engine/hii_strings.h"
#include "engine/save.h"
#include "engine/setup_services.h"
#include "engine/values.h"
#include "engine/values/user_defaults_blob.h"
#include "engine/variable_cache.h"
#include "fake/handles.h"
#include "forms/adapter.h"
#include "forms/setup.h"
#include "reference_board/adapter_forms/adapter_forms.h"
#include "reference_board/setup_forms/profile.h"
#include "uefi/pool.h"

namespace vorq::test {
namespace {

using namespace engine;
using namespace forms::setup::question;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
namespace field = forms::setup::field;
namespace variable = forms::setup::variable;

// Each test begins inside setup on a fresh rig. The rig is held in an optional so that a reboot
// can replace it, and the helpers are static because they reach the engine through its global
// instance.
class BoardForms : public testing::Test {
 protected:
  BoardForms() { rig.emplace().EnterSetup(); }

  void Reboot() {
    // The variables are copied out first, since emplace destroys the old rig before it builds the
    // new one. Edits that were not saved are lost, as in a real restart.
    const std::vector<fake::Variable> stored = rig->NonVolatile();
    rig.emplace(stored).EnterSetup();
  }
  static EFI_STATUS Edit(uint16_t question, uint64_t value) {
    return EngineRig::Edit(question, value);
  }
  static uint64_t Value(uint16_t question) { return EngineRig::Value(question); }
  static ConditionResult State(uint16_t question) {
    return EvaluateControlCondition(Engine::Get(), EngineRig::Control(question));
  }
  static void LoadOptimizedDefaults() {
    LoadDefaultsFromSet(Engine::Get(), Values::Get().std_defaults_set);
  }

  std::optional<BoardRig> rig;
};

TEST_F(BoardForms, ACheckboxChangesItsDependentsAndSavingStoresOnlyItsByte) {
  const auto option_count = [] {
    return GetControlOptions(Engine::Get(), EngineRig::Control(kUsbInitialization)).options.size();
  };
  Bytes expected = rig->Stored(variable::kSetup);
  EXPECT_EQ(State(kUsbMassStorage), ConditionResult::None);
  EXPECT_EQ(option_count(), 3u);

  Edit(kLegacyUsb, 0);
  EXPECT_EQ(State(kUsbMassStorage), ConditionResult::Suppress);
  EXPECT_EQ(State(kXhciHandOff), ConditionResult::GrayOut);
  EXPECT_EQ(option_count(), 2u);
  // An edit stays in the engine's cache: the conditions and the option list already follow it, but
  // the store does not change before the save.
  EXPECT_EQ(rig->Stored(variable::kSetup), expected);

  rig->firmware.handles().signalled.clear();
  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_THAT(rig->firmware.handles().signalled, ElementsAre(kSaveStartedSignal, kSaveEndedSignal));
  Reboot();
  // The whole variable is compared with one byte changed, so a save that disturbed a neighbouring
  // field would show up.
  expected[field::kLegacyUsb.offset] = 0;
  EXPECT_EQ(rig->Stored(variable::kSetup), expected);
}

TEST_F(BoardForms, TheOwnerAcceptsRefusesAndAsksToSubmit) {
  EXPECT_EQ(Edit(kPerformanceBias, 2), EFI_SUCCESS);
  // The owner is called twice for one edit, before the value is taken and after it, and sees the
  // new value both times.
  EXPECT_THAT(rig->BoardLog(), testing::ContainsRegex("CHANGING \\(0\\).* type 0 value 2.*"
                                                      "CHANGED \\(1\\).* type 0 value 2"));

  EXPECT_EQ(Edit(kPerformanceBias, 3), EFI_UNSUPPORTED);
  // A refused edit leaves the earlier value in place.
  EXPECT_EQ(Value(kPerformanceBias), 2u);
  Edit(kOvervoltage, 1);  // The owner sees this unsaved edit.
  EXPECT_EQ(Edit(kPerformanceBias, 3), EFI_SUCCESS);

  Edit(kMemoryTraining, 1);
  EXPECT_THAT(rig->screens.requests, ElementsAre("save and exit?"));
}

TEST_F(BoardForms, TheOwnerChangesTwoFieldsAndNoOtherEditIsLost) {
  Edit(kOverclockTuner, 1);
  Edit(kBaseClock, 133);
  Edit(kCoreRatio, 40);
  Edit(kMemoryFrequency, 3200);
  // Switching the tuner back makes the owner reset the clock and the ratio. The memory frequency
  // was edited but never saved, so it survives only if the owner's changes are laid over the
  // edited values and not over the stored ones.
  Edit(kOverclockTuner, 0);
  EXPECT_EQ(Value(kBaseClock), 100u);
  EXPECT_EQ(Value(kCoreRatio), 36u);
  EXPECT_EQ(Value(kMemoryFrequency), 3200u);
}

TEST_F(BoardForms, ANoSubmitConditionStopsTheSave) {
  Edit(kLowStandbyPower, 1);
  Edit(kWakeByClock, 1);
  // Entering setup may write and signal too, so both logs are emptied to leave just what the save
  // does.
  rig->firmware.variables().writes.clear();
  rig->firmware.handles().signalled.clear();

  EXPECT_EQ(SaveChangesNoPrompt(Engine::Get()), kSaveRefused);
  EXPECT_THAT(rig->boxes.shown,
              ElementsAre(u"Submit error: Power On by Clock cannot work with Low Standby Power."));
  EXPECT_THAT(rig->firmware.variables().writes, IsEmpty());
  // The refusal comes before the signal that a save has started, so listeners never see a save
  // that does not happen. The edits are kept for the user to correct.
  EXPECT_THAT(rig->firmware.handles().signalled, IsEmpty());
  EXPECT_EQ(Value(kWakeByClock), 1u);
}

TEST_F(BoardForms, PreviousValuesAreThoseOfTheLastSave) {
  Edit(kUsbTimeout, 5);
  Edit(kLanguage, 1);
  // The request is made by hand to show that going back to the previous values also withdraws it.
  Values::Get().RequestReset();
  LoadPreviousValues(Engine::Get());
  EXPECT_EQ(Value(kUsbTimeout), 20u);
  EXPECT_EQ(AsciiFromBytes(rig->Stored(variable::kPlatformLang)), "en-US");
  EXPECT_FALSE(Values::Get().reset_needed());
  EXPECT_EQ(rig->firmware.handles().TimesSignalled(kPreviousValuesLoadedSignal), 1u);

  // A save moves the point to return to: from here on the previous language is 2, "chs", and no
  // longer the one that setup was entered with.
  Edit(kLanguage, 2);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  Edit(kLanguage, 1);
  LoadPreviousValues(Engine::Get());
  EXPECT_EQ(AsciiFromBytes(rig->Stored(variable::kPlatformLang)), "chs");
}

TEST_F(BoardForms, DefaultsComeFromTheFormsThenTheStoreAndSpareLanguageAndPasswords) {
  Edit(kBootDelay, 20);  // Only its form has a default for this one.
  Edit(kIdleStates, 0);  // Its form says 0, the store 1.
  Edit(kPerformanceBias, 2);
  Edit(kLanguage, 1);
  const Bytes password(sizeof(PasswordField), 0x5A);
  // The password is put straight into the cache, without a question or its dialog. It fills the
  // whole field, so any byte lost to the defaults would be noticed.
  Values::Get().cache.SetVariableValue(kVarIndexEngineSetup, field::kAdministratorPassword.offset,
                                       password);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);

  // The first pass uses the engine that made the save, the second one that has read it back. The
  // defaults of the first pass are not saved, so the reboot brings the edited values back and the
  // second pass has the same work to do.
  for (const bool after_reboot : {false, true}) {
    if (after_reboot) Reboot();
    LoadOptimizedDefaults();
    EXPECT_EQ(Value(kBootDelay), 3u);
    EXPECT_EQ(Value(kIdleStates), 1u);
    EXPECT_EQ(Value(kPerformanceBias), 1u);
    EXPECT_EQ(Value(kLanguage), 1u);
    // Comparing the whole variable covers the password, which the defaults must not clear.
    EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(kVarIndexEngineSetup),
              rig->Stored(variable::kKLORVXSetup));
    EXPECT_TRUE(Values::Get().reset_needed());
  }
  // The manufacturing set differs from the standard one here: idle states go from 1 to 0.
  LoadDefaultsFromSet(Engine::Get(), Values::Get().mfg_defaults_set);
  EXPECT_EQ(Value(kIdleStates), 0u);

  // The pending reset is stored along with the save, so that it is still known after setup is
  // left.
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  EXPECT_EQ(rig->Stored(variable::kResetNeeded), Words({1}));
}

TEST_F(BoardForms, UserDefaultsOutliveARestart) {
  Edit(kUsbTimeout, 7);
  Edit(kHealthDriverCount, 5);
  ASSERT_EQ(SaveUserDefaults(Engine::Get()), EFI_SUCCESS);
  // A different value is saved after the user's defaults, so that the 7 found later can come only
  // from them and not from the ordinary store.
  Edit(kUsbTimeout, 9);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);
  Reboot();
  ASSERT_EQ(Value(kUsbTimeout), 9u);
  LoadUserDefaults(Engine::Get());
  EXPECT_EQ(Value(kUsbTimeout), 7u);
  EXPECT_EQ(Value(kHealthDriverCount), 0u) << "the state of another boot is not restored";
  EXPECT_TRUE(Values::Get().reset_needed());

  // A 32-bit count, then for each variable its index, size, GUID, name and value.
  constexpr size_t kFirstSize = sizeof(uint32_t) + sizeof(uint32_t);
  // The fields follow each other without padding: the size is at 4 + 4 = 8 and the name at 8 + 2 +
  // 16 = 26. The name takes a fixed number of units whatever its length, so the value's place does
  // not depend on it.
  constexpr size_t kFirstName = kFirstSize + sizeof(uint16_t) + sizeof(EFI_GUID);
  constexpr size_t kFirstValue = kFirstName + kRecordNameUnits * sizeof(char16_t);
  const Bytes blob = rig->Stored(variable::kUserDefaults);
  EXPECT_EQ(*ReadAt<uint32_t>(blob), 55u - 6);
  EXPECT_EQ(*ReadAt<uint16_t>(blob, kFirstSize), SetupVariable::kSize);
  EXPECT_EQ(Utf16FromBytes(ByteView(blob).subspan(kFirstName)), u"Setup");
  EXPECT_EQ(blob[kFirstValue + field::kUsbTimeout.offset], 7);
}

TEST_F(BoardForms, UserDefaultsFindAMovedVariableAndStopAtADamagedEntry) {
  const auto entry = [](VariableIndex index, const forms::FormVariable& v, ByteView value) {
    return UserDefaultsEntry{index, v.guid, v.name, value};
  };
  const Bytes ones(variable::kSetup.size, 1);
  // Index 200 is wrong on purpose: the first entry has to be found by its GUID and name. The
  // second is longer than its variable and must be passed over without ending the walk.
  const UserDefaultsEntry entries[] = {
      entry(200, variable::kZuvo, ByteView(ones).first(variable::kZuvo.size)),
      entry(variable::kZuvoConfig.index, variable::kZuvoConfig, ones),  // Too long.
      entry(kVarIndexSetup, variable::kSetup, ones),                    // Cut short below.
  };
  Bytes blob = BuildUserDefaultsBlob(entries);
  // The last value is now one byte short, and the count promises far more entries than exist. The
  // parser has to stop where the data ends and must not apply part of the last value.
  blob.pop_back();
  WriteAt(blob, 0, UINT32_MAX);
  Values::Get().cache.WriteVariableByIndex(kVarIndexUserDefaults, blob);

  LoadUserDefaults(Engine::Get());
  EXPECT_THAT(Values::Get().cache.GetCachedVariableCopy(variable::kZuvo.index), testing::Each(1));
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(variable::kZuvoConfig.index),
            rig->Stored(variable::kZuvoConfig));
  EXPECT_EQ(Values::Get().cache.GetCachedVariableCopy(kVarIndexSetup),
            rig->Stored(variable::kSetup));
}

// Without the database's pages the engine parses the same package, so the two must agree.
TEST_F(BoardForms, ThePrecompiledPagesAreWhatTheParserMakes) {
  // Each control becomes one line of text, so that two sets of pages can be compared after the
  // first has been freed. Pages without a HII handle come from no package and are left out.
  const auto describe = [] {
    std::vector<std::string> lines;
    for (const PageRef& page : FormPages(Engine::Get())) {
      if (page->hii_handle == nullptr) continue;
      for (const ControlRef& c : page->controls) {
        // Index and offset are compared as 0 for controls that store nothing and for date and
        // time, since they carry no meaning there. The access bits of the flags are masked out as
        // well.
        const bool stored = GetControlStorageWidth(*c) > 0 && c->type != ControlType::Date &&
                            c->type != ControlType::Time;
        lines.push_back(testing::PrintToString(std::tuple(
            page->form_id, page->parent_page, c->type, c->flags & ~kControlAccessMask,
            c->question_id, c->prompt_id, c->help_id, c->identity.first, c->destination_page,
            stored ? c->variable_index : 0, stored ? c->var_offset : 0, c->standard_default,
            c->question.BytesUpTo({}).size(), c->condition.BytesUpTo({}).size())));
      }
    }
    return lines;
  };
  const std::vector<std::string> precompiled = describe();
  // Without a lower bound, two empty lists would count as equal.
  ASSERT_GT(precompiled.size(), 150u);

  SetupDatabase outdated = Engine::Get().database();
  // A length that differs from the published package makes the engine reject the pages prepared
  // for this form set and parse the package instead.
  outdated.formsets[1].package_length = 1;
  rig->Start(outdated);
  rig->EnterSetup();
  EXPECT_THAT(describe(), testing::ElementsAreArray(precompiled));
}

TEST_F(BoardForms, EveryKindOfSpecialRowIsThereAndTheTabsAreTranslated) {
  std::set<uint32_t> kinds;
  uint32_t flags = 0;
  for (const PageRef& page : FormPages(Engine::Get())) {
    for (const ControlRef& control : page->controls) {
      const std::optional<EqIdCondition> condition = FindEqIdCondition(Engine::Get(), *control);
      if (!condition) continue;
      kinds.insert(condition->row->list_kind);
      flags |= condition->row->flags;
    }
  }
  // A set is walked in ascending order, so the kinds can be listed that way whatever page they are
  // on.
  EXPECT_THAT(kinds, ElementsAre(0, 1, 2, 3, 5, 7, 8, 14, 16, 17, 18));
  // The flags of all rows are merged, so 0xF means that each of the four bits is set in at least
  // one row, not that one row has them all.
  EXPECT_EQ(flags, 0xFu);

  const PageRecord& main = EngineRig::Page(kStartFormId);
  EXPECT_EQ(main.formset.formset_class, 1);
  EXPECT_EQ(GetHiiString(main.hii_handle, main.title_id, "ru-RU"), u"Главное");
  // The prompt has no Russian text, so the English one is returned.
  EXPECT_EQ(GetHiiString(main.hii_handle, EngineRig::Control(kSystemDate).prompt_id, "ru-RU"),
            u"System Date");
}

TEST_F(BoardForms, ALateCardKeepsItsNamedValuesAndReplacesItsForms) {
  namespace card = forms::adapter::question;
  // The control is looked up on each call, because its record and variable index may change when
  // the forms are replaced or the engine restarts.
  const auto port_name = [] {
    return Utf16FromBytes(Values::Get().cache.GetCachedVariableCopy(
        EngineRig::Control(card::kPortName).variable_index));
  };
  const auto plug_in = [](std::optional<board::AdapterForms>& adapter) {
    // A failed ASSERT leaves just this lambda, not the test. The engine takes up the published
    // forms when the notifications are processed, not during Start.
    ASSERT_EQ(adapter.emplace().Start(), EFI_SUCCESS);
    ProcessPackageNotifications(Engine::Get());
  };
  std::optional<board::AdapterForms> adapter;
  plug_in(adapter);
  EXPECT_EQ(port_name(), u"Port 1");
  Edit(card::kVlanId, 0x123);
  Values::Get().cache.SetVariableValue(EngineRig::Control(card::kPortName).variable_index, 0,
                                       TerminatedBytes(u"Uplink Ä"));

  // The callback makes the card replace its forms. The VLAN number and the port name are still
  // unsaved at this point, so they have to be carried over to the new forms.
  RunControlCallback(Engine::Get(), EngineRig::Control(card::kToggleExpertSettings),
                     CallbackKind::Change);
  ProcessPackageNotifications(Engine::Get());
  EXPECT_EQ(Value(card::kFrameSize), 1500u);
  EXPECT_EQ(Value(card::kVlanId), 0x123u);
  ASSERT_EQ(SaveChangesNoPrompt(Engine::Get()), EFI_SUCCESS);

  // The card has to withdraw its forms while the firmware it registered with still exists, so it
  // goes before the reboot destroys the rig.
  adapter.reset();
  Reboot();
  plug_in(adapter);
  EXPECT_EQ(Value(card::kVlanId), 0x123u) << "defaults must not replace what is stored";
  EXPECT_EQ(port_name(), u"Uplink Ä");
}

TEST_F(BoardForms, AProfileRestoresTheSettingsUnlessItIsDamaged) {
  InstallSetupServicesProtocol();
  Edit(kUsbTimeout, 7);
  uint64_t size = 0;
  void* image = nullptr;
  ASSERT_EQ(board::TransferProfile(ProfileOperation::Save, &size, &image), ProfileResult::Success);
  // The caller owns the image that was saved, and the pointer frees it even when a later check
  // ends the test.
  const uefi::PoolPtr<uint8_t> bytes(static_cast<uint8_t*>(image));

  Edit(kUsbTimeout, 9);
  // Flipping one bit of the last byte is enough to damage the profile, and the same flip further
  // down repairs it. The refused load must leave the 9 untouched.
  bytes.get()[size - 1] ^= 1;
  EXPECT_EQ(board::TransferProfile(ProfileOperation::Load, &size, &image), ProfileResult::Damaged);
  EXPECT_EQ(Value(kUsbTimeout), 9u);
  bytes.get()[size - 1] ^= 1;
  EXPECT_EQ(board::TransferProfile(ProfileOperation::Load, &size, &image), ProfileResult::Success);
  EXPECT_EQ(Value(kUsbTimeout), 7u);
}

TEST_F(BoardForms, TheOwnerListsItsTasksAndAsksBeforeItActs) {
  constexpr EFI_GUID kLogGuid = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
  InstallSetupServicesProtocol();
  rig->firmware.variables().Put(u"BiosEventLog", kLogGuid, {1});
  NotifyQuestionChanged(Engine::Get(), rig->owner.hii_handle(), kMaintenanceTask,
                        OwnerEntry::kListRequest);
  // The list is a 16-bit field followed by two entries.
  EXPECT_EQ(Values::Get().cache.ReadVariableByIndex(kVarIndexOwnerEntries).size(),
            2 + 2 * sizeof(OwnerEntry));

  // Button 1 declines and the one-byte log stays; button 0 confirms and the log is gone. The
  // expected size therefore equals the button. Declining has to come first, while there is still a
  // log to keep.
  for (const uint8_t button : {1, 0}) {
    rig->boxes.button = button;
    NotifyQuestionChanged(Engine::Get(), rig->owner.hii_handle(), kMaintenanceTask, 0);
    EXPECT_EQ(rig->Stored(u"BiosEventLog", kLogGuid).size(), button);
  }
  EXPECT_THAT(Narrow(rig->boxes.shown.at(0)), HasSubstr("Clear Change History: Forget"));
}

}  // namespace
}  // namespace vorq::test
