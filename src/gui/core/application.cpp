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
  GetAnimationManager().Tick();
  const bool took_key = PollKeys();
  const bool took_report = PollPointer();
  GetTimerRegistry().RunPeriodicTimers(GetTimeBase().NowMilliseconds());
  if (!has_rendered && !has_composited && !took_key && !took_report) {
    uefi::BootServices().Stall(kIdleMicroseconds);
  }
}

bool CApplication::PollKeys() {
  const std::optional<KeyCodeRecord> key = keys_.Read();
  if (!key) return false;
  DispatchKey(*key);
  return true;
}

void CApplication::DispatchKey(const KeyCodeRecord& key, bool from_wheel) {
  focus_.OnKey(KeyEvent(translate_(key), key, from_wheel));
}

bool CApplication::PollPointer() {
  const std::optional<PointerState> state = pointer_ ? pointer_->GetState() : std::nullopt;
  if (!state) return false;
  const PointerButtonCode button = state->button;
  if (button == PointerButtonCode::WheelUp || button == PointerButtonCode::WheelDown) {
    // An arrow with no modifier: the shift state of an earlier key is not the wheel's.
    DispatchKey({.scan_code = button == PointerButtonCode::WheelUp ? SCAN_UP : SCAN_DOWN}, true);
  } else {
    pointer_position_ = state->position;
    GetScreenRoot().GetCursorView().SetPosition(pointer_position_.x, pointer_position_.y);
    DispatchButtonEdges(button);
  }
  return true;
}

// A press of one button comes before the release of another, and a release before the move.
void CApplication::DispatchButtonEdges(PointerButtonCode button) {
  using enum PointerButtonCode;
  CPointerDispatcher& dispatcher = GetPointerDispatcher();
  // Noted first, because a handler may run a nested loop that reads further reports.
  const PointerButtonCode previous = std::exchange(held_button_, button);
  const bool is_new = button != previous;
  const bool is_press = button == Middle || (is_new && (button == Left || button == Right));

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
