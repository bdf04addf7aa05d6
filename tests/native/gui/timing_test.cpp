// Timers, animations and gestures. Time passes only where a test says so.
#include <gmock/gmock.h>

#include "fake/clock.h"
#include "fake/hardware.h"
#include "fake/pointer.h"
#include "gui/core/application.h"
#include "gui/core/time_base.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using testing::ElementsAre;

class TimingTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  // One call gives one animation tick, however long the time, so a Tween records at most one step
  // per call. Time moves first, then animations, then timers, which see the new time and make up
  // for the periods they missed.
  void Pass(int milliseconds) {
    firmware.clock().Advance(milliseconds * fake::kMillisecond);
    GetAnimationManager().Tick();
    GetTimerRegistry().RunPeriodicTimers(GetTimeBase().NowMilliseconds());
  }

  // The box covers x 0 to 100 and y 100 to 200, so pointer positions such as (50, 150) are in its
  // middle.
  CWidget& AddBox() {
    return Add<CWidget>({{AttrTag::Y, 100}, {AttrTag::Width, 100}, {AttrTag::Height, 100}});
  }
};

// Records what an animation of 100 ms reports. With linear easing a step equals the share of time
// passed: 25 ms gives 0.25. The animation is held by pointer so that a callback can destroy it.
struct Tween final : CAnimationTarget {
  void AnimationStep(uint32_t /*id*/, double fraction) override {
    steps.push_back(fraction);
    if (on_step) on_step();
  }
  void AnimationCue(uint32_t /*id*/, uint32_t time_ms) override { cues.push_back(time_ms); }
  void AnimationEnded(uint32_t /*id*/) override {
    ++ends;
    if (on_end) on_end();
  }

  std::unique_ptr<CAnimation> animation = std::make_unique<CAnimation>(*this, 100, EaseLinear);
  std::vector<double> steps;
  std::vector<uint32_t> cues;
  int ends = 0;
  std::function<void()> on_step;
  std::function<void()> on_end;
};

// Writes the timer's parameter as a character, so that view timers and callback timers share one
// log and their order can be compared.
struct Ticker final : CViewHandler {
  Ticker(CView& parent, std::string& log) : CViewHandler(parent), log(log) {}
  void OnTimer(int parameter) override { log += static_cast<char>(parameter); }

  std::string& log;
};

// Periods count in units of 100 ms. After 350 ms the callback was due at 100, 200 and 300 and the
// view at 300, where the view goes first: "ccvc". The 50 ms left over are not lost, as 250 more
// make it 600 and bring three further calls. By then the view is gone, so its timer stays silent.
TEST_F(TimingTest, TimersCatchUpAndServeViewsFirst) {
  std::string log;
  CView& view = Create<Ticker>(Page(), log).GetView();
  Timer callback_timer;
  Timer view_timer;
  callback_timer.Start(1, [&] { log += 'c'; });
  view_timer.Start(3, view, 'v');
  Pass(350);
  EXPECT_EQ(log, "ccvc");
  Page().RemoveChild(view);
  Pass(250);
  callback_timer.Stop();
  Pass(1000);
  EXPECT_EQ(log, "ccvcccc");
}

// The nested Pass adds 200 ms to the outer 300, so the counter must reach five ticks in 500 ms,
// none lost or doubled.
TEST_F(TimingTest, ATimerMayRunANestedLoopOrDestroyItself) {
  int ticks = 0;
  Timer counter;
  counter.Start(1, [&] { ++ticks; });
  auto nesting = std::make_unique<Timer>();
  nesting->Start(1, [&] {
    Pass(200);
    nesting.reset();
  });
  Pass(300);
  // Moves no time, but gives timers that are still due another run.
  Pass(0);
  EXPECT_EQ(ticks, 5);
}

// After 70 ms the delay of 20 leaves 50, half of the duration, and the cubic easing gives 0.5 *
// 0.5 * 0.5 = 0.125. The cue at 60 counts from the end of the delay and is therefore not yet due.
// Paused time does not count, so the step after Resume repeats 0.125; 70 ms more pass the cue and
// the end, and the last call adds nothing.
TEST_F(TimingTest, AnAnimationWaitsPausesAndEnds) {
  Tween tween;
  CAnimation& animation = *tween.animation;
  animation.SetEasing(EaseInCubic);
  animation.SetDelay(20);
  animation.AddCue(60);
  animation.Start();
  Pass(10);
  Pass(60);
  EXPECT_TRUE(tween.cues.empty());
  animation.Pause();
  Pass(500);
  animation.Resume();
  for (const int time : {0, 70, 100}) Pass(time);
  EXPECT_THAT(tween.steps, ElementsAre(0.125, 0.125, 1));
  EXPECT_THAT(tween.cues, ElementsAre(60));
  EXPECT_EQ(tween.ends, 1);
}

// Stalls that an interrupt or a busy host held up ten times too long, as seen in the emulator: the
// clock still keeps time, so that a slide of 400 ms takes 400 ms.
TEST_F(TimingTest, TheClockKeepsTimeThoughSomeStallsEndLate) {
  using Overruns = std::vector<fake::Microseconds>;
  constexpr fake::Microseconds kMs = fake::kMillisecond;
  // The second set has a punctual stall between two late ones, so the lateness is not the same
  // from stall to stall.
  for (const Overruns& overruns : {Overruns{9 * kMs}, Overruns{12 * kMs, 0, 30 * kMs}}) {
    firmware.clock().LengthenStalls(overruns);
    // Built after the stalls were lengthened, so that the clock has to cope with them from its
    // construction on.
    const TimeBase clock(firmware.hardware());
    const uint64_t start = clock.NowMilliseconds();
    firmware.clock().Advance(400 * fake::kMillisecond);
    EXPECT_EQ(clock.NowMilliseconds() - start, 400);
  }
}

// At 125 ms the repeating animation is a quarter into its second round, while the turning one is a
// quarter of the way back, at 0.75. At 200 ms they stand at 1 and 0, and both then go forward
// again.
TEST_F(TimingTest, AnimationsRepeatOrTurnRound) {
  Tween repeating;
  Tween turning;
  repeating.animation->SetRepeat(true);
  turning.animation->SetAutoReverse(true);
  repeating.animation->Start();
  turning.animation->Start();
  for (const int time : {100, 25, 75, 25}) Pass(time);
  EXPECT_THAT(repeating.steps, ElementsAre(1, 0.25, 1, 0.25));
  EXPECT_THAT(turning.steps, ElementsAre(1, 0.75, 0, 0.25));
}

// The destroyer is started before the victim and removes both animations during its own step. The
// victim must then get no step in that same tick, and the destroyer no end.
TEST_F(TimingTest, CallbacksMayRestartOrDestroyAnimations) {
  Tween restarted;
  Tween destroyer;
  Tween victim;
  restarted.on_end = [&] { restarted.animation->Start(); };
  destroyer.on_step = [&] {
    destroyer.animation.reset();
    victim.animation.reset();
  };
  for (Tween* tween : {&restarted, &destroyer, &victim}) tween->animation->Start();
  Pass(100);
  Pass(50);
  EXPECT_THAT(restarted.steps, ElementsAre(1, 0.5));
  EXPECT_EQ(destroyer.ends, 0);
  EXPECT_TRUE(victim.steps.empty());
}

// The first drag asks for 350 to the right and is held at 100, with Y untouched. The second would
// lead from 100 to -50 and stops at -1; the move after it must not drag any further.
TEST_F(TimingTest, ADragKeepsToItsAxisAndBounds) {
  CWidget& box = AddBox();
  box.SetDragEnabled(true);
  DragSettings& settings = box.GetDragTracker().Settings();
  settings.mode = DragMode::Horizontal;
  settings.x = {-1, 100};
  Drag({50, 150}, {400, 400});
  EXPECT_EQ(box.GetView().GetBounds().Origin(), (gfx::Point{100, 100}));
  Drag({150, 150}, {0, 150});
  MoveTo({300, 150});
  EXPECT_EQ(box.GetView().GetX(), -1);

  // Replaces the settings as a whole, so the horizontal limits go as well.
  settings = {.target = &box.GetView(), .mode = DragMode::Vertical, .thumb_drag = true};
  Drag({50, 150}, {50, 150 + 228});
  EXPECT_EQ(box.GetView().GetY(), 50);
}

// Moving by (30, 150) widens the box to 130, while the height stops at its maximum of 120, hence
// the bottom at 220. The view is then removed with the button still down, and the later move and
// release must cope with its absence.
TEST_F(TimingTest, ADraggedViewMayBeDestroyed) {
  CWidget& box = AddBox();
  box.SetResizeEnabled(true);
  box.GetResizeTracker().Settings().y.max = 120;
  MoveTo({50, 150});
  Hold(PointerButtonCode::Left);
  MoveTo({80, 300});
  EXPECT_EQ(box.GetView().GetBounds(), (gfx::Rect{0, 100, 130, 220}));
  Page().RemoveChild(box.GetView());
  MoveTo({90, 300});
  Hold(PointerButtonCode::None);
}

TEST_F(TimingTest, AFlingGlidesToRest) {
  // Gives the distance covered after the pointer was lifted. The box is removed at the end, so
  // that the next run starts with a new one in the same place.
  const auto glide_after = [&](int moves, int pixels_per_move) {
    CWidget& box = AddBox();
    box.SetFlickEnabled(true);
    // Each report is one turn, 100 ms after the one before.
    auto report = [&, start = firmware.clock().now(), turns = 0]() mutable {
      // Advances to a fixed point counted from the start, so that time spent inside a pass does
      // not stretch the interval between reports.
      firmware.clock().Advance(start + ++turns * 100 * fake::kMillisecond - firmware.clock().now());
      GetApplication().RunModalSinglePass();
    };
    firmware.pointer().MoveTo(50, 150);
    firmware.pointer().Press();
    report();
    for (int move = 1; move <= moves; ++move) {
      firmware.pointer().MoveTo(50, 150 + move * pixels_per_move);
      report();
    }
    firmware.pointer().Lift();
    report();
    const int released_at = box.GetView().GetY();
    Pass(500);
    const int distance = box.GetView().GetY() - released_at;
    Page().RemoveChild(box.GetView());
    return distance;
  };
  // Five moves of 70 carry the box on by 175, two and a half moves. One move fewer, or the same
  // number at 2 pixels each, must not glide at all.
  EXPECT_EQ(glide_after(5, 70), 175);
  EXPECT_EQ(glide_after(4, 70), 0);
  EXPECT_EQ(glide_after(5, 2), 0);
}

}  // namespace
}  // namespace vorq::gui
