#include "gui/core/application.h"

#include <algorithm>

#include "gui/core/animation.h"
#include "gui/core/focus_manager.h"
#include "gui/core/paint_manager.h"
#include "gui/core/pointer_dispatcher.h"
#include "gui/core/screen_root.h"
#include "gui/core/time_base.h"
#include "gui/core/timers.h"
#include "gui/core/toolkit.h"
#include "gui/core/toolkit_host.h"
#include "gui/core/view_listener.h"
#include "uefi/abi/console.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::gui {
namespace {

// A turn with nothing to do waits this long, so that the input drivers are not polled flat out.
constexpr size_t kIdleMicroseconds = 100;

}  // namespace

KeyReader::KeyReader()
    : key_code_input_(OpenKeyCodeInput().ValueOr(nullptr)),
      text_input_(uefi::FindProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(
          uefi::SystemTable().ConsoleInHandle)) {}

std::optional<KeyCodeRecord> KeyReader::Read() {
  if (key_code_input_ != nullptr) {
    const Result<KeyCodeRecord> key = ReadFirstKeyOfBurst(*key_code_input_);
    return key ? std::optional(*key) : std::nullopt;
  }
  EFI_KEY_DATA key{};
  if (text_input_ == nullptr || !Succeeded(text_input_->ReadKeyStrokeEx(text_input_, &key))) {
    return std::nullopt;
  }
  return KeyCodeRecordOf(key);
}

CApplication::CApplication(KeyTranslator translate, CFocusManager& focus,
                           PointerDeviceProtocol* pointer, gfx::Size screen)
    : translate_(translate), focus_(focus) {
  if (pointer != nullptr) pointer_.emplace(*pointer, screen);
}

void CApplication::Run() {
  exit_requested_ = false;
  while (!exit_requested_) RunTurn();
}

void CApplication::RunTurn() {
  RunPasses();
  GetHost().ShowPendingPage();
  GetHost().ProcessPackageNotifications();
  FlushPendingListeners();
  if (pointer_) pointer_->EndTurn();
}

void CApplication::RunModal(ModalLoop& loop) {
  const ScopedValue innermost(modal_loop_, &loop);
  do {
    RunPasses();
    FlushPendingListeners();
  } while (!loop.exit_requested_);
}

void CApplication::RunModal() {
  ModalLoop loop;
  RunModal(loop);
}

void CApplication::ExitModal() {
  if (modal_loop_ != nullptr) modal_loop_->Exit();
}

void CApplication::RunModalSinglePass() {
  ModalLoop loop;
  loop.Exit();
  RunModal(loop);
}

void CApplication::RunPasses() {
  const bool has_rendered = GetPaintManager().RunRenderPass();
  const bool has_composited = GetPaintManager().RunCompositePass();
  const bool takes_keys = TakesKeys();
  GetAnimationManager().Tick();
  const bool took_key = takes_keys && PollKeys();
  const bool took_report = PollPointer(!took_key);
  GetTimerRegistry().RunPeriodicTimers(GetTimeBase().NowMilliseconds());
  if (!has_rendered && !has_composited && !took_key && !took_report) {
    uefi::BootServices().Stall(kIdleMicroseconds);
  }
}

// While a transition moves the view that keys go to, they wait in the keyboard. Keys that wait
// when the screen first shows that view at rest, or first shows the answer to an input that sent
// keys elsewhere, were given while the screen did not show where they would go: they are dropped.
bool CApplication::TakesKeys() {
  if (IsInTransition(focus_.KeyTarget())) {
    keys_wait_for_transition_ = true;
    return false;
  }
  const bool answered = std::exchange(answering_input_, false);
  const bool sent_elsewhere = answered && focus_.KeyTarget() != key_target_before_input_;
  if (std::exchange(keys_wait_for_transition_, false) || sent_elsewhere) {
    while (keys_.Read()) {
    }
  }
  return true;
}

void CApplication::NoteInput() {
  if (!std::exchange(answering_input_, true)) key_target_before_input_ = focus_.KeyTarget();
}

bool CApplication::PollKeys() {
  const std::optional<KeyCodeRecord> key = keys_.Read();
  if (!key) return false;
  DispatchKey(*key);
  return true;
}

void CApplication::DispatchKey(const KeyCodeRecord& key, bool from_wheel) {
  if (IsInTransition(focus_.KeyTarget())) return;
  NoteInput();
  focus_.OnKey(KeyEvent(translate_(key), key, from_wheel));
}

bool CApplication::IsInTransition(const CView* view) const {
  return view != nullptr && GetAnimationManager().IsMoving(*view);
}

bool CApplication::PollPointer(bool may_dispatch) {
  const std::optional<PointerState> state = pointer_ ? pointer_->GetState() : std::nullopt;
  if (state) HoldPointerReport(*state);
  if (!may_dispatch || held_reports_.empty()) return state.has_value();
  const PointerState report = held_reports_.front();
  held_reports_.pop_front();
  DispatchPointerReport(report);
  return true;
}

// A move after a move makes one report; a press, a release and a wheel's notches stay apart.
void CApplication::HoldPointerReport(const PointerState& state) {
  using enum PointerButtonCode;
  const bool is_wheel = state.button == WheelUp || state.button == WheelDown;
  const size_t count = held_reports_.size();
  const PointerButtonCode before_last = count >= 2 ? held_reports_[count - 2].button : held_button_;
  if (!is_wheel && count != 0 && held_reports_.back().button == state.button &&
      before_last == state.button) {
    held_reports_.back() = state;
  } else {
    held_reports_.push_back(state);
  }
  if (!is_wheel) GetScreenRoot().GetCursorView().SetPosition(state.position.x, state.position.y);
}

void CApplication::DispatchPointerReport(const PointerState& state) {
  const PointerButtonCode button = state.button;
  if (button == PointerButtonCode::WheelUp || button == PointerButtonCode::WheelDown) {
    // An arrow with no modifier: the shift state of an earlier key is not the wheel's.
    DispatchKey({.scan_code = button == PointerButtonCode::WheelUp ? SCAN_UP : SCAN_DOWN}, true);
  } else {
    pointer_position_ = state.position;
    DispatchButtonEdges(button);
  }
}

// A press of one button comes before the release of another, and a release before the move.
void CApplication::DispatchButtonEdges(PointerButtonCode button) {
  using enum PointerButtonCode;
  CPointerDispatcher& dispatcher = GetPointerDispatcher();
  // Noted first, because a handler may run a nested loop that reads further reports.
  const PointerButtonCode previous = std::exchange(held_button_, button);
  const bool is_new = button != previous;
  // A press on a view in a transition counts as a move; its release finds nothing captured.
  const bool is_press = (button == Middle || (is_new && (button == Left || button == Right))) &&
                        !IsInTransition(dispatcher.HitTest(pointer_position_));

  if (is_press || is_new) NoteInput();
  if (is_press && button == Left) dispatcher.OnLeftPress(pointer_position_);
  if (is_press && button == Right) dispatcher.OnRightPress(pointer_position_);
  if (is_press && button == Middle) dispatcher.OnMiddlePress(pointer_position_);
  if (is_new && previous == Left) dispatcher.OnLeftRelease(pointer_position_);
  if (is_new && previous == Right) dispatcher.OnRightRelease();
  if (!is_press) DispatchPointerMove();
}

void CApplication::DispatchPointerMove() {
  GetPointerDispatcher().OnPointerMove(pointer_position_);
  std::erase(pointer_listeners_, nullptr);
  const std::vector<WeakPtr<CPointerListener>> listeners = pointer_listeners_;
  for (const WeakPtr<CPointerListener>& listener : listeners) {
    if (listener && HasPointerListener(*listener)) listener->OnPointerMove(pointer_position_);
  }
}

void CApplication::SetFocusable(CView& view, bool enabled) { focus_.SetFocusable(view, enabled); }

void CApplication::SetFocus(CView* view) { focus_.SetFocus(view); }

void CApplication::FocusFirst() { focus_.FocusFirst(); }

void CApplication::ClearFocusables() { focus_.Clear(); }

void CApplication::ClearLeftHeld() {
  if (held_button_ == PointerButtonCode::Left) held_button_ = PointerButtonCode::None;
}

void CApplication::CancelHover() { GetPointerDispatcher().ClearHover(); }

void CApplication::RetestHover() {
  if (pointer_) GetPointerDispatcher().RetestHover(pointer_position_);
}

void CApplication::CancelPointerCapture() {
  GetPointerDispatcher().CancelCapture();
  pointer_listeners_.clear();
}

void CApplication::AddPointerListener(CPointerListener& listener) {
  if (!HasPointerListener(listener)) pointer_listeners_.emplace_back(&listener);
}

void CApplication::RemovePointerListener(const CPointerListener& listener) {
  std::erase(pointer_listeners_, &listener);
}

bool CApplication::HasPointerListener(const CPointerListener& listener) const {
  return std::find(pointer_listeners_.begin(), pointer_listeners_.end(), &listener) !=
         pointer_listeners_.end();
}

}  // namespace vorq::gui
