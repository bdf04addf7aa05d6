#include "base/byte_writer.h"
#include "contracts/boot_platform.h"
#include "contracts/setup_variable.h"
#include "fake/console.h"
#include "fake/disk.h"
#include "post/boot/boot_flow.h"
#include "post/boot/boot_wait.h"
#include "post/keys/hot_keys.h"
#include "post/keys/key_map.h"
#include "post/screen/post_screen.h"
#include "support/boot_fixture.h"

namespace vorq::post {
namespace {

class MainFlowTest : public BootTest {
 protected:
  static constexpr uint32_t kOneKey = 1U << 30;

  void BindKey(StringView name, const LoadOption& option, uint16_t number, uint16_t scan_code,
               uint32_t key_data = kOneKey) {
    const Bytes target = SerializeLoadOption(option);
    uint32_t crc = 0;
    firmware_.boot_services().CalculateCrc32(target.data(), target.size(), &crc);
    PutBytes({name}, ByteWriter().U32(key_data).U32(crc).U16(number).U16(scan_code).U16(0).View());
  }
};

TEST_F(MainFlowTest, TheTimeoutIsCountedInTenthsOfASecond) {
  Start();
  const std::pair<uint16_t, BootTimeout> cases[] = {
      {0, 0}, {3, 30}, {6552, 65520}, {6553, 0xFFFE}, {0xFFFE, 0xFFFE}, {0xFFFF, std::nullopt}};
  for (const auto& [seconds, ticks] : cases) {
    Put({u"Timeout"}, seconds);
    EXPECT_EQ(ReadBootTimeout(Cache()), ticks) << seconds;
  }
}

TEST_F(MainFlowTest, AMissingTimeoutWaitsTenSecondsAndIsStored) {
  firmware_.variables().Erase(u"Timeout", EFI_GLOBAL_VARIABLE);
  AddOption(1);
  firmware_.runner().Prepare([this] { RunMain(); });
  firmware_.runner().RunFor(9900 * fake::kMillisecond);
  EXPECT_THAT(started_, IsEmpty());
  firmware_.runner().RunFor(300 * fake::kMillisecond);
  EXPECT_THAT(started_, ElementsAre(1));
  EXPECT_THAT(Words({u"Timeout"}), ElementsAre(10));
}

TEST_F(MainFlowTest, ThePassStopsAtAnOptionThatSetupLeftInactive) {
  for (const uint16_t number : {1, 2, 3}) AddOption(number);
  firmware_.keyboard().Press(SCAN_DELETE);
  sessions_before_power_off_ = 1;
  in_setup_ = [this] { post_.boot_options().boot.Find(2)->attributes = 0; };
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1));
  EXPECT_EQ(sessions_, 2);
}

TEST_F(MainFlowTest, ABootNextOfAnotherSizeIsNeitherUsedNorDeleted) {
  AddOption(1);
  AddOption(2);
  Put({u"BootNext"}, uint32_t{2});
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1, 2));
  EXPECT_TRUE(Exists({u"BootNext"}));
}

TEST_F(MainFlowTest, AHotKeyOptionThatIsUnsupportedDoesNotBlockBooting) {
  AddOption(1);
  BindKey(u"Key0000", AddOption(2, kLoadOptionActive, EFI_UNSUPPORTED), 2, SCAN_F5);
  Start();
  StartPostScreen(post_);
  FinishPostScreenStart(post_);
  firmware_.keyboard().Press(SCAN_F5);
  RunMain();
  EXPECT_THAT(started_, ElementsAre(2, 1, 2));
  EXPECT_FALSE(post_.setup_only_mode);
}

TEST_F(MainFlowTest, KeysAreBoundOnlyByWholeAndCurrentVariables) {
  constexpr uint32_t kControl = 1 << 9;
  const LoadOption first = AddOption(1);
  BindKey(u"key000A", first, 1, SCAN_F6, kOneKey | kControl);
  BindKey(u"Key0001", first, 2, SCAN_F5);            // Made for another option.
  BindKey(u"Key0002", first, 1, SCAN_F7, 3U << 30);  // Claims three keys.
  BindKey(u"Key00003", first, 1, SCAN_F9);
  AddOption(2);
  Load();
  ASSERT_EQ(post_.hot_keys().boot_keys.size(), 1);

  firmware_.keyboard().Press(SCAN_F6);
  PollPostKeys(post_);
  EXPECT_FALSE(post_.HasPendingRequest());
  firmware_.keyboard().Press(SCAN_F6, EFI_RIGHT_CONTROL_PRESSED);
  PollPostKeys(post_);
  EXPECT_EQ(post_.boot_flow, BootFlow::HotKeyOption);
}

TEST_F(MainFlowTest, OtherDriversSeeTheFirstKeyOfABurst) {
  Start();
  const auto* keys = firmware_.handles().Find<PostKeyStatusProtocol>();
  bool setup = true;
  BootFlow flow = BootFlow::Retry;
  EXPECT_EQ(keys->PollPostHotKeys(&setup, &flow), EFI_NOT_READY);
  firmware_.keyboard().Press(SCAN_F2);
  firmware_.keyboard().Press(SCAN_F8);
  EXPECT_EQ(keys->PollPostHotKeys(&setup, &flow), EFI_SUCCESS);
  EXPECT_TRUE(setup);
  EXPECT_EQ(flow, BootFlow::Normal);
}

TEST_F(MainFlowTest, TheSetupOnlyFlowNeverBoots) {
  AddOption(1);
  SetFlow(BootFlow::Retry);
  Put({u"TPMBootFlow", kTpmBootFlowGuid}, BootFlow::SetupOnly);
  firmware_.keyboard().PressWhenIdle(fake::ScanKey(SCAN_DELETE));
  sessions_before_power_off_ = 2;
  RunMain();
  EXPECT_EQ(sessions_, 3);
  EXPECT_THAT(started_, IsEmpty());
}

TEST_F(MainFlowTest, TheUpdateRequestOpensSetupOnItsPage) {
  AddOption(1);
  Put({kEnterKivUpdateName, kEnterKivUpdateGuid}, uint8_t{1});
  RunMain();
  EXPECT_THAT(started_, IsEmpty());
  EXPECT_NE(post_.boot_flow_start_page, 0);
}

// Leaving setup with nothing to boot prompts, for the flow names a page; the key that answers is
// the prompt's, not one typed ahead into the setup that follows.
TEST_F(MainFlowTest, ThePromptAfterTheUpdaterTakesTheKeyThatAnswersIt) {
  Put({kEnterKivUpdateName, kEnterKivUpdateGuid}, uint8_t{1});
  sessions_before_power_off_ = 1;
  in_setup_ = [this] { firmware_.keyboard().PressWhenIdle(fake::ScanKey(SCAN_DOWN)); };
  RunMain();
  EXPECT_EQ(sessions_, 2);
  EXPECT_EQ(firmware_.keyboard().waiting(), 0);
  EXPECT_EQ(firmware_.keyboard().dropped(), 0);
}

TEST_F(MainFlowTest, TheRetryFlowGoesRoundUntilSetupIsAskedFor) {
  AddOption(1);
  AddOption(2);
  SetFlow(BootFlow::Retry);
  in_image_ = [this] {
    if (started_.size() == 4) firmware_.keyboard().Press(SCAN_DELETE);
  };
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1, 2, 1, 2));
}

TEST_F(MainFlowTest, ANestedCallOnlyShowsSetupAndNeverToAUser) {
  AddOption(1);
  sessions_before_power_off_ = 1;
  in_image_ = [this] {
    {
      const ScopedValue user(post_.access_level, AccessLevel::User);
      EXPECT_EQ(PostBootMain(post_), EFI_UNSUPPORTED);
    }
    EXPECT_EQ(sessions_, 0);
    EXPECT_EQ(PostBootMain(post_), EFI_SUCCESS);
    EXPECT_EQ(sessions_, 1);
  };
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1));
  EXPECT_EQ(firmware_.handles().TimesSignalled(boot_signal::kSetupEntry), 2);
}

// A board without the pointer interface has no graphical setup: F8 gives the text boot menu, and
// once the order has been tried the flow waits for a key, whatever asked for setup.
TEST_F(MainFlowTest, WithoutGraphicalSetupTheOrderIsTriedOnceAndThenAKeyIsWaitedFor) {
  AddOption(1);
  AddOption(2);
  can_show_setup_ = false;
  in_image_ = [this] {
    if (started_.size() > 8) throw PowerOff();  // The loop that reads no key.
  };
  const fake::TextScreen& console = firmware_.text_screen();
  firmware_.keyboard().Press(SCAN_F8);
  firmware_.runner().Start([this] { RunMain(); });
  ASSERT_TRUE(console.Shows(u"Please select boot device:"));
  EXPECT_FALSE(console.Shows(u"Enter Setup"));
  firmware_.keyboard().Press(SCAN_DOWN);
  firmware_.keyboard().Type(u"\r");
  EXPECT_THAT(started_, ElementsAre(2, 1));
  EXPECT_TRUE(console.Shows(u"No option to boot to.")) << console.Text() << Narrow(console.written);

  firmware_.keyboard().Press(SCAN_DELETE);
  EXPECT_THAT(started_, ElementsAre(2, 1, 1, 2));
  firmware_.keyboard().Type(u"a");
  EXPECT_THAT(started_, ElementsAre(2, 1, 1, 2, 1, 2));
  firmware_.keyboard().Press(SCAN_F8);
  EXPECT_TRUE(console.Shows(u"Please select boot device:"));
  firmware_.keyboard().Press(SCAN_ESC);
  EXPECT_THAT(started_, ElementsAre(2, 1, 1, 2, 1, 2, 1, 2));
  EXPECT_TRUE(firmware_.runner().running());
  EXPECT_EQ(sessions_, 0);
}

TEST_F(MainFlowTest, WithoutGraphicalSetupTheSetupOnlyFlowWaitsForAKeyBetweenItsTries) {
  AddOption(1);
  can_show_setup_ = false;
  Put({u"TPMBootFlow", kTpmBootFlowGuid}, BootFlow::SetupOnly);
  firmware_.runner().Start([this] { RunMain(); });  // The wait without end of this flow.
  firmware_.keyboard().Press(SCAN_DELETE);
  ASSERT_TRUE(firmware_.runner().running());
  EXPECT_TRUE(firmware_.text_screen().Shows(u"No option to boot to."));
  const int refused = refused_sessions_;
  firmware_.keyboard().Type(u"a");
  EXPECT_TRUE(firmware_.runner().running());
  EXPECT_LE(refused_sessions_ - refused, 2);
  EXPECT_THAT(started_, IsEmpty());
}

enum class RoadIntoSetup : uint8_t { SetupKey, OperatingSystemRequest, BootNextThenKey };

class WithoutGraphicalSetupTest : public MainFlowTest,
                                  public testing::WithParamInterface<RoadIntoSetup> {};

TEST_P(WithoutGraphicalSetupTest, TheOrderIsTriedOnceAndThenAKeyIsWaitedFor) {
  AddOption(1);
  AddOption(2);
  can_show_setup_ = false;
  in_image_ = [this] {
    if (started_.size() > 4) throw PowerOff();
  };
  const bool boot_next = GetParam() == RoadIntoSetup::BootNextThenKey;
  if (GetParam() == RoadIntoSetup::OperatingSystemRequest) {
    SetFlow(BootFlow::FirmwareUi);
  } else {
    firmware_.keyboard().Press(SCAN_DELETE);
  }
  if (boot_next) Put({u"BootNext"}, uint16_t{2});
  firmware_.runner().Start([this] { RunMain(); });
  const std::vector<uint16_t> once =
      boot_next ? std::vector<uint16_t>{2, 1, 2} : std::vector<uint16_t>{1, 2};
  EXPECT_EQ(started_, once);
  EXPECT_TRUE(firmware_.runner().running());
  EXPECT_TRUE(firmware_.text_screen().Shows(u"No option to boot to."));
}

INSTANTIATE_TEST_SUITE_P(Roads, WithoutGraphicalSetupTest,
                         testing::Values(RoadIntoSetup::SetupKey,
                                         RoadIntoSetup::OperatingSystemRequest,
                                         RoadIntoSetup::BootNextThenKey));

class NoSetupFlowTest : public MainFlowTest {
 protected:
  NoSetupFlowTest() {
    AddOption(1);
    AddOption(2);
    PutWords(kBootOrder, {2, 1});
    SetFlow(BootFlow::NoSetup);
    firmware_.handles().Install(launcher_);
  }

  FastBootLauncherProtocol launcher_ = {[] {
    EXPECT_THAT(Words(kBootCurrent), ElementsAre(2));
    return EFI_NO_MEDIA;
  }};
};

TEST_F(NoSetupFlowTest, ThePlatformLaunchesTheFirstOptionAndTheNextCallIsOrdinary) {
  EXPECT_EQ(RunMain(), EFI_NO_MEDIA);
  EXPECT_THAT(Words(kBootOrder), ElementsAre(2, 1));
  EXPECT_EQ(ReadBootFlowVariable(), BootFlow::Normal);
  RunMain();
  EXPECT_THAT(started_, ElementsAre(2, 1));
}

TEST_F(NoSetupFlowTest, AnOrderThatAnotherDriverRewroteAfterTheStartIsBooted) {
  Start();
  PutWords(kBootOrder, {1, 2});
  static std::vector<uint16_t> current;
  launcher_.Launch = [] {
    current = Words(kBootCurrent);
    return EFI_NO_MEDIA;
  };
  RunMain();
  EXPECT_THAT(current, ElementsAre(1));
}

TEST_F(NoSetupFlowTest, BootNextIsLeftToTheFirmware) {
  static int launches = 0;
  launcher_.Launch = [] {
    ++launches;
    return EFI_NO_MEDIA;
  };
  Put({u"BootNext"}, uint16_t{1});
  RunMain();
  EXPECT_EQ(launches, 0);
  EXPECT_THAT(Words({u"BootNext"}), ElementsAre(1));
}

TEST_F(NoSetupFlowTest, AKeyEndsIt) {
  firmware_.keyboard().Press(SCAN_DELETE);
  EXPECT_EQ(RunMain(), EFI_UNSUPPORTED);
  RunMain();
  EXPECT_THAT(started_, IsEmpty());
  EXPECT_EQ(sessions_, 1);
}

TEST_F(NoSetupFlowTest, AUserPasswordThatWasSkippedEndsIt) {
  FastBootPolicy policy = {.enabled = 1};
  firmware_.handles().Install(policy);
  SetRecord({.user_password = {'A'}});
  EXPECT_EQ(RunMain(), EFI_UNSUPPORTED);
}

TEST_F(NoSetupFlowTest, WithoutAnOptionTheFallbackFileIsTriedOnEveryVolume) {
  firmware_.variables().Erase(kBootOrder.name, kBootOrder.vendor);
  firmware_.AddDisk(fake::Bus::Usb);
  firmware_.AddDisk(fake::Bus::Sata);
  launcher_.Launch = [] { return EFI_NOT_FOUND; };
  RunMain();
  EXPECT_GE(firmware_.handles().TimesSignalled(boot_signal::kImageStarts), 2);
  EXPECT_EQ(firmware_.handles().TimesSignalled(boot_signal::kBeforeShellFallback), 1);
}

TEST_F(MainFlowTest, TheReportIsAskedForOnlyWithCheckData) {
  AddOption(1);
  PostCheckReportProtocol report = {[](PostCheckData*) { return EFI_SUCCESS; },
                                    [](uint8_t*) { return PostCheckReportProtocol::kEnterSetup; }};
  firmware_.handles().Install(report);
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1));

  PostCheckData data = {.has_error = 1, .RunChecks = [] {}};
  firmware_.handles().Install(data);
  const uefi::VariableKey cmos = {u"CMOSfailflag", "C89DC9C7-5105-472C-A743-B1621E142B41"_guid};
  Put(cmos, uint16_t{0x0101});
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1));
  EXPECT_THAT(Words(cmos), ElementsAre(0x0001));
}

TEST_F(MainFlowTest, OfferingTheRebootIntoSetupKeepsOtherDriversBits) {
  constexpr uint64_t kOtherDriversBits = 0x44;
  constexpr uint64_t kBootToFirmwareUi = 0x1;
  firmware_.variables().Put(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE,
                            ToVector(BytesOf(kOtherDriversBits)), uefi::kVolatileRuntime);
  Start();
  EXPECT_EQ(*uefi::ReadVariableAs<uint64_t>({u"OsIndicationsSupported"}),
            kOtherDriversBits | kBootToFirmwareUi);
  EXPECT_EQ(*uefi::ReadVariableAs<uint64_t>({u"OsIndications"}), 0);
}

TEST_F(MainFlowTest, AFirstStartStoresTheEngineRecordAndStillBoots) {
  firmware_.variables().Erase(EngineSetupRecord::kName, EngineSetupRecord::kGuid);
  AddOption(1);
  RunMain();
  EXPECT_THAT(started_, ElementsAre(1));
  EXPECT_EQ(Cache().ReadVariableByIndex(engine::kVarIndexEngineSetup).size(), 81);
}

TEST(KeyMapTest, ModifiersAndCaseDecide) {
  constexpr uint32_t kShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED;
  const std::pair<KeyCodeRecord, KeyAction> cases[] = {
      {{0, u'\t', EFI_SHIFT_STATE_VALID}, KeyAction::Tab},
      {{0, u'\t', kShift}, KeyAction::BackTab},
      {{0, u'\r', kShift}, KeyAction::Other},
      {{0, u'k'}, KeyAction::LetterK},
      {{0, u'K'}, KeyAction::Letter},
      {{0, u'7'}, KeyAction::Digit},
      {{0, u'!'}, KeyAction::Other},
      {{SCAN_ESC}, KeyAction::Escape},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(MapKeyToAction(key), action) << +key.character;
}

}  // namespace
}  // namespace vorq::post
