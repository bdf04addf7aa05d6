#include <gmock/gmock.h>

#include "fake/display.h"
#include "fake/handles.h"
#include "fake/keyboard.h"
#include "fake/pointer.h"

#include "fake/runner.h"
#include "gui/core/application.h"
#include "gui/core/hint_box.h"
#include "gui/core/screen_root.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {
namespace {

using enum PointerButtonCode;

// Writes down what reaches it, as "name.event".
class Probe final : public CViewHandler {
 public:
  Probe(CView& parent, std::string name, std::string& log)
      : CViewHandler(parent), name_(std::move(name)), log_(log) {}

  void OnPress(const PointerEvent& event) override {
    last_press = {event.x, event.y};
    Note("press");
  }
  void OnRelease(const PointerEvent& /*event*/) override { Note("release"); }
  void OnReleaseOutside(const PointerEvent& /*event*/) override { Note("outside"); }
  void OnClick(const PointerEvent& /*event*/) override { Note("click"); }
  void OnMiddleButton(const PointerEvent& /*event*/) override { Note("middle"); }
  void OnDrag(const PointerEvent& /*event*/) override { Note("drag"); }
  void OnPointerEnter(const PointerEvent& /*event*/) override { Note("enter"); }
  void OnPointerLeave(const PointerEvent& /*event*/) override { Note("leave"); }
  void OnFocusGained() override { Note("gained"); }
  void OnFocusLost() override { Note("lost"); }
  bool OnKey(KeyAction action) override {
    Note("key" + std::to_string(std::to_underlying(action)));
    return takes_keys;
  }

  gfx::Point last_press;
  bool takes_keys = true;
  std::function<void(const std::string& event)> on_event;

 private:
  // Writes afterwards, so that a handler which was destroyed meanwhile is noticed.
  void Note(const std::string& event) {
    if (on_event) on_event(event);
    log_ += (log_.empty() ? "" : " ") + name_ + "." + event;
  }

  std::string name_;
  std::string& log_;
};

class InputTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  Probe& AddProbe(const std::string& name, int x, CView& parent = Page()) {
    Probe& probe = Create<Probe>(parent, name, log_);
    probe.GetView().SetX(x);
    probe.GetView().SetSize(100, 100);
    probe.GetView().SetHitTarget(true);
    GetApplication().SetFocusable(probe.GetView(), true);
    return probe;
  }

  // One report with a new position and a new button.
  void Report(gfx::Point position, PointerButtonCode button) {
    firmware.runner().Stop();
    firmware.pointer().MoveTo(position.x, position.y);
    Hold(button);
  }

  std::string TakeLog() { return std::exchange(log_, ""); }

  std::string log_;
  Probe& a_ = AddProbe("a", 0);
  Probe& b_ = AddProbe("b", 100);
};

TEST_F(InputTest, HoverFollowsThePointerAndAPressCapturesIt) {
  MoveTo({10, 10});
  MoveTo({11, 10});
  MoveTo({150, 20});
  EXPECT_EQ(TakeLog(), "a.enter a.enter a.leave b.enter");
  EXPECT_EQ(GetScreenRoot().GetCursorView().GetBounds().Origin(), (gfx::Point{150, 20}));

  Hold(Left);
  EXPECT_EQ(b_.last_press, (gfx::Point{50, 20}));
  MoveTo({50, 20});
  MoveTo({150, 20});
  Hold(None);
  EXPECT_EQ(TakeLog(), "b.press b.leave b.drag b.drag b.release b.enter");
}

TEST_F(InputTest, AClickMovesTheFocusAndNeedsANearbyRelease) {
  GetApplication().SetFocus(&a_.GetView());
  TakeLog();
  Report({150, 50}, Left);
  Report({170, 30}, None);
  EXPECT_EQ(TakeLog(), "b.press a.outside b.release a.lost b.gained b.click b.enter");
  Report({150, 50}, Left);
  Report({171, 50}, None);
  EXPECT_EQ(TakeLog(), "b.press b.release b.enter");
}

TEST_F(InputTest, APressBubblesWithTheFirstViewsCoordinates) {
  CElement& element = Create<CElement>(b_.GetView());
  element.GetView().SetSize(100, 100);
  element.GetContentView().SetHitTarget(true);
  Report({140, 45}, Left);
  EXPECT_EQ(b_.last_press, (gfx::Point{10, 15}));
}

TEST_F(InputTest, NoButtonLeavesACaptureBehind) {
  Click({50, 50}, Right);
  MoveTo({150, 50});
  EXPECT_EQ(TakeLog(), "a.enter a.enter a.leave b.enter");

  for (const PointerButtonCode other : {Middle, Right}) {
    Report({150, 50}, Left);
    Report({50, 50}, other);
    EXPECT_THAT(TakeLog(), testing::EndsWith("b.release"));
    Hold(None);
    EXPECT_THAT(TakeLog(), testing::EndsWith("a.enter"));
  }

  Hold(Left);
  GetApplication().CancelPointerCapture();
  Hold(None);
  EXPECT_EQ(TakeLog(), "a.press a.release a.enter");
}

TEST_F(InputTest, TheWheelTypesUpAndDown) {
  GetApplication().SetFocus(&b_.GetView());
  TakeLog();
  for (const PointerButtonCode notch : {WheelDown, None, WheelUp}) Report({500, 500}, notch);
  EXPECT_EQ(TakeLog(), "b.key4 b.key3");

  // A notch is a plain arrow, whatever modifier the key before it was pressed with.
  Press(SCAN_LEFT, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  Report({500, 500}, WheelDown);
  EXPECT_EQ(TakeLog(), "b.key0 b.key4");
}

TEST_F(InputTest, KeysGoToTheFocusAndThenUpward) {
  Probe& inner = AddProbe("inner", 0, a_.GetView().AddChild());
  Type(u"\r");
  GetFocusManager().SetDefaultKeyView(&b_.GetView());
  Type(u"\r");
  EXPECT_EQ(TakeLog(), "b.key9");

  GetApplication().SetFocus(&inner.GetView());
  GetApplication().SetFocus(&inner.GetView());
  inner.takes_keys = false;
  Press(SCAN_ESC);
  EXPECT_EQ(TakeLog(), "inner.gained inner.lost inner.gained inner.key13 a.key13");

  GetApplication().SetFocus(&b_.GetView());
  b_.GetView().SetForwardKeysToNext(true);
  Press(SCAN_ESC);
  EXPECT_EQ(TakeLog(), "inner.lost b.gained inner.key13");
}

TEST_F(InputTest, OnlyTheKeyCodeInputDropsTheRestOfABurst) {
  const auto burst = [&] {
    GetApplication().FocusFirst();
    TakeLog();
    for (const uint16_t key : {SCAN_UP, SCAN_DOWN}) firmware.keyboard().Press(key);
    Settle();
    return TakeLog();
  };
  EXPECT_EQ(burst(), "a.key3");

  EndSession();
  firmware.handles().Remove(KeyCodeInputProtocol::kGuid);
  StartSession();
  AddProbe("c", 0);
  EXPECT_EQ(burst(), "c.key3 c.key4");
}

TEST_F(InputTest, TheFocusListKeepsItsOrder) {
  using enum FocusTarget;
  CFocusManager& focus = GetFocusManager();
  CView* a = &a_.GetView();
  CView* b = &b_.GetView();
  CView* c = &AddProbe("c", 0).GetView();
  CView* d = &Page().AddChild();
  const auto targets = [&] {
    std::vector<CView*> views;
    for (const auto kind : {First, FirstEnabled, PreviousEnabled, NextEnabled, LastEnabled, Last}) {
      views.push_back(focus.FindTarget(kind));
    }
    return views;
  };

  focus.SetFocusable(*a, false);
  focus.SetFocus(a);
  focus.SetFocus(d);
  EXPECT_EQ(focus.GetCurrent(), b);
  EXPECT_THAT(targets(), testing::ElementsAre(a, b, nullptr, c, c, c));

  focus.InsertAfter(*a, std::array{d});
  focus.Reorder(std::array{c, a});
  EXPECT_THAT(targets(), testing::ElementsAre(c, c, d, nullptr, b, a));

  Page().RemoveChild(*c);
  focus.RemoveRange(std::array{b});
  EXPECT_THAT(targets(), testing::ElementsAre(d, d, nullptr, nullptr, d, a));
}

TEST_F(InputTest, AHandlerThatRefocusesOnLosingTheFocusLeavesOneViewFocused) {
  Probe& c = AddProbe("c", 0);
  GetApplication().SetFocus(&a_.GetView());
  bool first_time = true;
  a_.on_event = [&](const std::string&) {
    if (std::exchange(first_time, false)) GetApplication().SetFocus(&c.GetView());
  };
  GetApplication().SetFocus(&b_.GetView());
  EXPECT_THAT(TakeLog(), testing::EndsWith("c.gained a.lost c.lost b.gained"));
}

TEST_F(InputTest, AHandlerMayDestroyItsPageInAnyEvent) {
  for (const char* fatal : {"enter", "press", "release", "gained", "click", "key9", "middle",
                            "drag", "leave", "outside", "lost"}) {
    CView& page = AddProbe("page", 300).GetView();
    const WeakPtr<Probe> probe(&AddProbe("doomed", 0, page));
    probe->takes_keys = false;
    probe->on_event = [&](const std::string& event) {
      if (event == fatal) Page().RemoveChild(page);
    };
    GetApplication().SetFocus(&a_.GetView());

    Click({350, 50});
    Type(u"\r");
    Click({350, 50}, Middle);
    Drag({350, 50}, {450, 50});
    Click({150, 50});
    EXPECT_FALSE(probe) << fatal;
    EXPECT_THAT(TakeLog(), testing::HasSubstr("b.click")) << fatal;
  }
}

TEST_F(InputTest, ADialogOverADialogEndsOnlyItself) {
  CApplication& application = GetApplication();
  int depth = 0;
  ModalLoop outer;
  a_.on_event = [&](const std::string& event) {
    if (event == "key13") application.ExitModal();
    if (event == "key7") outer.Exit();
    if (event != "key9") return;
    const ScopedValue deeper(depth, depth + 1);
    depth == 1 ? application.RunModal(outer) : application.RunModal();
  };
  application.FocusFirst();

  Type(u"\r\r");
  const int main_turns = host.main_turns;
  Press(SCAN_ESC);
  EXPECT_EQ(depth, 1);
  Type(u"\r\t");
  EXPECT_EQ(depth, 2) << "the outer loop waits for the inner one";
  EXPECT_EQ(host.main_turns, main_turns);
  Press(SCAN_ESC);
  EXPECT_EQ(depth, 0);

  EXPECT_TRUE(firmware.runner().running());
  application.Exit();
  Settle();
  EXPECT_FALSE(firmware.runner().running());
}

TEST_F(InputTest, ASinglePassDrawsAndReturns) {
  a_.GetView().SetBackgroundColor(gfx::kWhite);
  GetApplication().RunModalSinglePass();
  EXPECT_EQ(firmware.display().Pixel(5, 5), 0xFFFFFFU);
  EXPECT_EQ(host.main_turns, 0);
}

// Memory that a session leaves behind fails the test when the firmware is switched off.
TEST_F(InputTest, SessionsEndInTheMiddleOfAnythingAndStartAfresh) {
  for (size_t session = 1; session <= 3; ++session) {
    auto& widget = Add<CWidget>(
        {{AttrTag::Width, 300}, {AttrTag::Height, 300}, {AttrTag::BackgroundColor, gfx::kWhite}});
    widget.SetDragEnabled(true);
    GetScreenRoot().GetHintBox().SetText(u"Hint");
    GetScreenRoot().GetHintBox().GetView().SetVisible(true);
    Report({200, 200}, None);
    Hold(Left);
    MoveTo({300, 300});
    EXPECT_EQ(PixelAt({390, 390}), 0xFFFFFFU);

    EndSession();
    EXPECT_EQ(firmware.pointer().releases, session);
    StartSession();
    EXPECT_EQ(PixelAt({390, 390}), 0U);
  }
}

}  // namespace
}  // namespace vorq::gui
