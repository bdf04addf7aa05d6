// A seeded user who presses, clicks, drags and scrolls at random. VORQ_EVENTS sets the length of
// each walk and VORQ_SEED the first seed; VORQ_SHOW=1 prints every event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "contracts/boot_platform.h"
#include "contracts/engine_setup_record.h"
#include "contracts/setup_services.h"
#include "contracts/setup_variable.h"
#include "engine/hii_strings.h"
#include "fake/clock.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"
#include "fake/runner.h"
#include "fake/variables.h"
#include "gui/core/toolkit.h"
#include "gui/core/view.h"
#include "native/whole/machine.h"
#include "screens/model/node.h"
#include "screens/session/session.h"
#include "strings/advanced.h"
#include "strings/dialogs.h"
#include "strings/net.h"
#include "strings/zuvo.h"
#include "uefi/firmware.h"

namespace vorq::test {
namespace {

constexpr size_t kWalks = 8;
constexpr size_t kShortWalk = 100;
constexpr size_t kMostEventsInOneStart = 400;
// The longest wait of the network's, for a silent or trickling server, and some room.
constexpr fake::Microseconds kLongestAnswer = 90 * fake::kSecond;

constexpr uint16_t kMovingKeys[] = {SCAN_UP,    SCAN_DOWN, SCAN_DOWN,  SCAN_DOWN,    SCAN_LEFT,
                                    SCAN_RIGHT, SCAN_HOME, SCAN_END,   SCAN_PAGE_UP, SCAN_PAGE_DOWN,
                                    SCAN_ESC,   SCAN_ESC,  SCAN_DELETE};
constexpr StringView kCharacters = u"\t\t\t\b  ++--0159aZ%é";

// These are stored without a save: the language, the user's own defaults, the board's memory
// profile, what a fan calibration finds, what the board's maintenance tasks delete and the
// updater's request.
constexpr StringView kStoredAtOnce[] = {u"PlatformLang",     u"UserDefaults",     u"memory_profile",
                                        u"FanCalibrateData", u"FanCalibrateFlag", u"BiosEventLog",
                                        kEnterKivUpdateName};

// Rare by chance alone, so now and then the user heads for one of these: the fan calibration, the
// language, and the updater's pages, over the Tools tab and its row of the board's own form.
constexpr StringId kLandmarks[] = {strings::kZuvoOptimizeAll, strings::kLanguageButton,
                                   strings::kViaStorage, strings::kViaInternet};
constexpr StringView kBoardLandmarks[] = {u"Tools", u"Kiv Flash 3"};
constexpr uint16_t kKeysTowardsLandmarks[] = {SCAN_F6, SCAN_F7};
constexpr size_t kLandmarkOdds = 40;  // One event in this many, in a walk that is not a replay.

// Agreeing to switch the network on for an internet update stores these bytes and no others.
struct StoredByte {
  StringView variable;
  size_t offset;
};
constexpr StoredByte kNetworkSwitchedOn[] = {
    {u"NetworkStackVar", 0}, {SetupVariable::kName, SetupVariable::kNetworkRomPolicy}};

// The value as the comparison sees it: without the bytes that the network's switch may change.
Bytes Comparable(const fake::Variable& variable, bool network_switched_on) {
  Bytes data = variable.data;
  if (!network_switched_on) return data;
  for (const StoredByte& stored : kNetworkSwitchedOn) {
    if (variable.name == stored.variable && stored.offset < data.size()) data[stored.offset] = 0;
  }
  return data;
}

void CollectLeaves(const gui::CView& view, gfx::Rect clip, std::vector<gfx::Rect>& leaves) {
  const gfx::Rect in_sight = clip.Intersection(view.GetBounds());
  if (!view.IsVisible()) return;
  if (view.Children().empty() && !in_sight.IsEmpty()) leaves.push_back(in_sight);
  for (const auto& child : view.Children()) {
    CollectLeaves(*child, view.GetClipChildren() ? in_sight : clip, leaves);
  }
}

// A walk of VORQ_EVENTS from the seed plus VORQ_SEED, or one replayed as it stands.
struct Walk {
  size_t seed;
  size_t events = 0;
};

// Walks that once found a fault, each at the length that reached it.
constexpr Walk kReplays[] = {
    {5, 400},  // The favourites' flag, stored at once, was taken for a setting.
};

std::vector<Walk> Seeds() {
  std::vector<Walk> walks;
  for (size_t seed = 0; seed < kWalks; ++seed) walks.push_back({seed});
  return walks;
}

class RandomUseTest : public testing::TestWithParam<Walk>, protected Machine {
 protected:
  // Returns the number of events until the machine reset or booted, or the user gave up.
  size_t UseForOneStart(size_t most_events) {
    Restart();
    EnterSetup();
    const std::vector<fake::Variable> before = Settings();
    WatchForSave();
    size_t events = 0;
    bool order_stored = false;
    for (; events < most_events && Running() && !HasFailure(); ++events) {
      // The front page's boot order popup stores the order itself, once this is answered, in
      // whichever language the walk has chosen.
      const bool asked = Shows(engine::GetOwnString(strings::kSaveAndExitQuestion));
      const Bytes order = asked ? Stored(u"BootOrder") : Bytes();
      const fake::Microseconds started = firmware.clock().now();
      Act();
      // A page that looks ready takes the next input; only the network's own limits keep it longer.
      EXPECT_LE(firmware.clock().now() - started, kLongestAnswer)
          << "an input kept the board from the next one, on " << testing::PrintToString(Texts());
      order_stored = order_stored || (asked && Stored(u"BootOrder") != order);
      ExpectOptionsIntact();
    }
    // Agreeing to switch the network on stores that, and resets into the updater.
    const bool agreed = WasReset() && Stored(kEnterKivUpdateName, kEnterKivUpdateGuid) == Bytes{1};
    if (!saved_) ExpectUnchanged(before, order_stored, agreed);
    // Nobody knows a password that was typed at random.
    firmware.variables().Erase(EngineSetupRecord::kName, EngineSetupRecord::kGuid);
    return std::max<size_t>(events, 1);
  }

  const size_t seed_ = GetParam().seed + (GetParam().events != 0 ? 0 : Knob("VORQ_SEED", 0));

 private:
  size_t Below(size_t limit) { return random_() % limit; }

  // Mostly on something that is shown.
  gfx::Point Somewhere() {
    gfx::Rect area = gfx::Rect::FromSize(0, 0, 1024, 768);
    if (InSetup() && screens::Session::Get().current_page_node && Below(8) != 0) {
      std::vector<gfx::Rect> leaves;
      if (const gui::CView* page = screens::Session::Get().current_page_node->GetView()) {
        CollectLeaves(*page, area, leaves);
      }
      if (!leaves.empty()) area = leaves[Below(leaves.size())];
    }
    return {area.left + static_cast<int>(Below(area.Width())),
            area.top + static_cast<int>(Below(area.Height()))};
  }

  void HeadForALandmark() {
    std::vector<String> texts;
    for (const StringId id : kLandmarks) texts.emplace_back(engine::GetOwnString(id));
    texts.insert(texts.end(), std::begin(kBoardLandmarks), std::end(kBoardLandmarks));
    std::vector<gfx::Point> in_sight;
    for (const String& text : texts) {
      if (const std::optional<gfx::Point> place = FindInSight(text)) in_sight.push_back(*place);
    }
    if (show_) std::printf("heading for a landmark, %zu in sight\n", in_sight.size());
    if (in_sight.empty()) {
      return Press(kKeysTowardsLandmarks[Below(std::size(kKeysTowardsLandmarks))]);
    }
    Click(in_sight[Below(in_sight.size())]);
  }

  void Act() {
    if (heads_for_landmarks_ && InSetup() && Below(kLandmarkOdds) == 0) return HeadForALandmark();
    const size_t kind = Below(100);
    const gfx::Point place = Somewhere();
    if (show_) {
      std::printf("event %zu at %d,%d, focus on \"%s\"\n", kind, place.x, place.y,
                  Narrow(Focused()).c_str());
      std::fflush(stdout);
    }
    if (kind < 30) return Press(kMovingKeys[Below(std::size(kMovingKeys))]);
    if (kind < 44) return Enter();
    if (kind < 56) return Type(kCharacters.substr(Below(kCharacters.size()), 1));
    if (kind < 58) return firmware.keyboard().Press(u'\t', EFI_LEFT_SHIFT_PRESSED);
    if (kind < 65) return Press(static_cast<uint16_t>(SCAN_F1 + Below(SCAN_F12 - SCAN_F1 + 1)));
    if (kind < 85) return Click(place);
    if (kind < 87) return Click(place, PointerButtonCode::Right);
    if (kind < 89) return Click(place, PointerButtonCode::WheelUp);
    if (kind < 92) return Click(place, PointerButtonCode::WheelDown);
    if (kind < 94) return Advance(static_cast<int>(Below(1500)));
    MoveTo(place);
    if (kind < 96) return;
    firmware.pointer().Press();
    MoveTo(Somewhere());
    // The button may stay down while keys are pressed.
    if (kind < 99) firmware.pointer().Lift();
  }

  void WatchForSave() {
    saved_ = false;
    EFI_EVENT event = nullptr;
    void* registration = nullptr;
    const auto note = [](EFI_EVENT, void* saved) { *static_cast<bool*>(saved) = true; };
    uefi::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, note, &saved_, &event);
    uefi::BootServices().RegisterProtocolNotify(&kSaveStartedSignal, event, &registration);
  }

  std::vector<fake::Variable> Settings() {
    std::vector<fake::Variable> settings = firmware.variables().all();
    std::erase_if(settings, [](const fake::Variable& variable) {
      return (variable.attributes & EFI_VARIABLE_NON_VOLATILE) == 0 ||
             std::ranges::count(kStoredAtOnce, variable.name) != 0;
    });
    return settings;
  }

  void ExpectUnchanged(const std::vector<fake::Variable>& before, bool order_stored,
                       bool network_switched_on) {
    const std::vector<fake::Variable> after = Settings();
    for (const fake::Variable& variable : after) {
      const auto same = [&variable](const fake::Variable& earlier) {
        return earlier.name == variable.name && earlier.guid == variable.guid;
      };
      const auto earlier = std::ranges::find_if(before, same);
      if (earlier == before.end()) {
        const bool switched =
            network_switched_on && variable.name == kNetworkSwitchedOn[0].variable;
        EXPECT_TRUE(switched) << Narrow(variable.name) << " appeared without a save";
      } else if (!order_stored || variable.name != u"BootOrder") {
        EXPECT_TRUE(Comparable(variable, network_switched_on) ==
                    Comparable(*earlier, network_switched_on))
            << Narrow(variable.name) << " changed without a save";
      }
    }
    for (const fake::Variable& variable : before) {
      EXPECT_TRUE(std::ranges::any_of(after,
                                      [&variable](const fake::Variable& later) {
                                        return later.name == variable.name &&
                                               later.guid == variable.guid;
                                      }))
          << Narrow(variable.name) << " vanished without a save";
    }
  }

  std::mt19937_64 random_{seed_};
  const bool show_ = Knob("VORQ_SHOW", 0) != 0;
  // A replay keeps the walk that found its fault.
  const bool heads_for_landmarks_ = GetParam().events == 0;
  bool saved_ = false;
};

TEST_P(RandomUseTest, BreaksNothing) {
  const size_t length =
      GetParam().events != 0 ? GetParam().events : Knob("VORQ_EVENTS", kShortWalk);
  // Printed first, for a sanitizer ends the program.
  std::printf("To replay: VORQ_SEED=%zu VORQ_EVENTS=%zu whole_tests --gtest_filter='Seeds/*/0'\n",
              seed_, length);
  std::fflush(stdout);
  for (size_t done = 0; done < length && !HasFailure();) {
    done += UseForOneStart(std::min(length - done, kMostEventsInOneStart));
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUseTest, testing::ValuesIn(Seeds()));
INSTANTIATE_TEST_SUITE_P(Replays, RandomUseTest, testing::ValuesIn(kReplays));

}  // namespace
}  // namespace vorq::test
