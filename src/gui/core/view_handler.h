#pragma once

#include <utility>

#include "base/weak_ptr.h"
#include "contracts/key_action.h"
#include "gui/core/view.h"
#include "gui/core/view_events.h"

namespace vorq::gui {

class CElement;
class CLayer;
class CWidget;

// Lets code recognise a handler's class (CView::GetHandlerAs). The class declares
// `static constexpr TypeTag kTypeTag{"CName"};` and passes it to SetTypeTag in its constructor.
struct TypeTag {
  const char* name;
};

// Decides what a view paints and how it reacts. A handler makes its own view, which owns it from
// then on, so handlers are made with Create<T>() and end when their view is removed.
class CViewHandler : public WeakTarget, Pinned {
 public:
  virtual ~CViewHandler() = default;

  CView& GetView() const { return view_; }

  // Draws on layer.GetCanvas(). Changes no state. Only views that have content are painted.
  virtual void Paint(CLayer& /*layer*/) {}

  // These pass the event on to the parent view.
  virtual void OnPress(const PointerEvent& event);
  virtual void OnRelease(const PointerEvent& event);
  // Sent to the focused view when the button is released after a press elsewhere.
  virtual void OnReleaseOutside(const PointerEvent& event);
  virtual void OnClick(const PointerEvent& event);
  virtual void OnMiddleButton(const PointerEvent& event);
  // Sent on every move over the view, not only on the first.
  virtual void OnPointerEnter(const PointerEvent& event);
  virtual void OnPointerLeave(const PointerEvent& event);

  virtual void OnDrag(const PointerEvent& /*event*/) {}
  // Answers whether the key was handled. A handler that needs the key itself, and not only what it
  // means, overrides OnKeyEvent.
  virtual bool OnKeyEvent(const KeyEvent& event) { return OnKey(event.action); }
  virtual bool OnKey(KeyAction /*action*/) { return false; }
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  // Called by the view's setters, also when the value stays the same.
  virtual void OnMovedX() {}
  virtual void OnMovedY() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(int /*parameter*/) {}
  virtual void OnNotification(NotifyCode /*code*/) {}
  virtual void OnSelectionChanged() {}

  virtual CElement* AsElement() { return nullptr; }
  virtual CWidget* AsWidget() { return nullptr; }
  const TypeTag* GetTypeTag() const { return type_tag_; }
  bool IsTypeTag(const TypeTag& tag) const { return type_tag_ == &tag; }

 protected:
  // Appends a new view to `parent` and attaches itself to it.
  explicit CViewHandler(CView& parent);

  void SetTypeTag(const TypeTag& tag) { type_tag_ = &tag; }

 private:
  void Bubble(void (CView::*deliver)(const PointerEvent&), const PointerEvent& event);

  CView& view_;
  const TypeTag* type_tag_ = nullptr;
};

// Makes a handler with its view under `parent`, and announces the view to the parent's layout.
// The reference is good until that view, or one of its ancestors, is removed.
template <typename Handler, typename... Arguments>
Handler& Create(CView& parent, Arguments&&... arguments) {
  Handler& handler = *new Handler(parent, std::forward<Arguments>(arguments)...);
  parent.NotifyLayoutChildAdded(handler.GetView());
  return handler;
}

template <typename Handler>
Handler* CView::GetHandlerAs() const {
  const bool matches = handler_ && handler_->IsTypeTag(Handler::kTypeTag);
  return matches ? static_cast<Handler*>(handler_.get()) : nullptr;
}

}  // namespace vorq::gui
