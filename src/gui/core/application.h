#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "base/weak_ptr.h"
#include "contracts/key_code_input.h"
#include "gfx/geometry.h"
#include "gui/core/pointer_device.h"
#include "gui/core/toolkit_host.h"

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

namespace vorq::gui {

class CFocusManager;
class CView;

// The console's keyboard: the key-code input where there is one, else the extended text input.
class KeyReader {
 public:
  KeyReader();

  bool HasKeyCodeInput() const { return key_code_input_ != nullptr; }
  // Never waits. The key-code input's further keys are dropped, so that a held key cannot queue up
  // behind a slow repaint.
  std::optional<KeyCodeRecord> Read();

 private:
  KeyCodeInputProtocol* key_code_input_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ = nullptr;
};

// Hears of every pointer move while it is added to the application, after the views have.
class CPointerListener : public WeakTarget {
 public:
  virtual void OnPointerMove(gfx::Point position) = 0;

 protected:
  ~CPointerListener() = default;
};

// The exit state of one modal loop.
class ModalLoop {
 public:
  // Ends this loop, and no other, after its current turn.
  void Exit() { exit_requested_ = true; }

 private:
  friend class CApplication;

  bool exit_requested_ = false;
};

// The polling loop. One turn paints what has changed, steps the animations, takes one key or one
// pointer report, runs the timers and calls the view listeners. A turn never waits for input.
//
// What the screen shows and where input goes agree. Input acts only on what was on the screen when
// it was given:
// - a turn takes one input at most, after the frame that answers all earlier input was sent (a
//   pointer report waits here for the next turn);
// - keys wait while a transition brings the view they go to onto the screen, or takes it away;
// - keys that waited while the screen did not yet show where they would go are dropped when it
//   first does: at the end of such a transition, or with the frame that answers an input that
//   sent keys elsewhere;
// - a press on a view in a transition, or a wheel notch for one, is dropped.
class CApplication {
 public:
  // Keys go to `focus`, which outlives the application.
  CApplication(KeyTranslator translate, CFocusManager& focus, PointerDeviceProtocol* pointer,
               gfx::Size screen);

  // The main loop, until Exit. Only its turns let the host switch pages and apply HII changes.
  void Run();
  void RunTurn();
  void Exit() { exit_requested_ = true; }
  bool IsExiting() const { return exit_requested_; }

  // The nested loop of a dialog, until `loop` is told to exit.
  void RunModal(ModalLoop& loop);
  // The same, for a dialog that is ended through ExitModal.
  void RunModal();
  // Ends the innermost modal loop; nothing when none is running.
  void ExitModal();
  // One modal turn, to get a change on the screen in the middle of long work.
  void RunModalSinglePass();

  bool HasKeyCodeInput() const { return keys_.HasKeyCodeInput(); }

  // These go to the focus manager.
  void SetFocusable(CView& view, bool enabled);
  void SetFocus(CView* view);
  void FocusFirst();
  void ClearFocusables();

  // Null without a pointer.
  CPointerDevice* GetPointerDevice() { return pointer_ ? &*pointer_ : nullptr; }
  gfx::Point GetPointerPosition() const { return pointer_position_; }
  // Before a dialog opens, so that a press does not carry over into it.
  void ClearLeftHeld();
  void CancelHover();
  // Views have moved under the pointer, as at the end of a page transition.
  void RetestHover();
  // Ends any capture and gesture without a click.
  void CancelPointerCapture();

  void AddPointerListener(CPointerListener& listener);
  void RemovePointerListener(const CPointerListener& listener);
  bool HasPointerListener(const CPointerListener& listener) const;

 private:
  void RunPasses();
  bool TakesKeys();
  void NoteInput();
  bool PollKeys();
  void DispatchKey(const KeyCodeRecord& key, bool from_wheel = false);
  bool PollPointer(bool may_dispatch);
  bool IsInTransition(const CView* view) const;
  void HoldPointerReport(const PointerState& state);
  void DispatchPointerReport(const PointerState& state);
  void DispatchButtonEdges(PointerButtonCode button);
  void DispatchPointerMove();

  KeyTranslator translate_;
  CFocusManager& focus_;
  KeyReader keys_;
  std::optional<CPointerDevice> pointer_;
  gfx::Point pointer_position_;
  PointerButtonCode held_button_ = PointerButtonCode::None;
  bool answering_input_ = false;
  bool keys_wait_for_transition_ = false;
  WeakPtr<CView> key_target_before_input_;
  std::deque<PointerState> held_reports_;
  std::vector<WeakPtr<CPointerListener>> pointer_listeners_;
  ModalLoop* modal_loop_ = nullptr;
  bool exit_requested_ = false;
};

}  // namespace vorq::gui
