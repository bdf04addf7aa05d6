#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "contracts/key_code_input.h"
#include "gui/core/animation.h"
#include "gui/core/focus_manager.h"
#include "gui/core/timers.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/attributes.h"
#include "gui/widgets/element.h"
#include "gui/widgets/look.h"
#include "gui/widgets/value.h"

namespace vorq::gui {

enum class Axis : uint8_t { Vertical = 0, Horizontal = 1 };
// The edge of the viewport that a child is brought to: top or left, bottom or right.
enum class Edge : uint8_t { Leading = 1, Trailing = 2 };
// Whom a widget reports to: the engine, about the widget's item, or the widget that it is a part
// of, which hears from it as if it had an item.
enum class ReportTo : uint8_t { Engine, Owner };

// The base of every control: an element that shows an item's value, has a state and a look, turns
// navigation keys into notifications for its container, and reports what the user does.
class CWidget : public CElement, public CAnimationTarget {
 public:
  explicit CWidget(CView& parent);

  CWidget* AsWidget() final { return this; }
  // Where a container puts its children.
  virtual CView* GetContent() { return nullptr; }
  // What a click does, for widgets that have such an action.
  virtual void Activate() {}

  // ---- What the screens set, in this order

  Item* GetItem() const { return item_.Get(); }
  virtual void SetItem(Item* item) { item_ = item; }
  // An override calls this first and then walks the list for its own tags.
  virtual void ApplyAttributes(AttrList attributes);
  virtual void SetEngineCallback(EngineCallback callback, ReportTo report_to = ReportTo::Engine);
  virtual void SetDisplayFormat(DisplayFormat format) { display_format_ = format; }
  virtual void SetDescriptor(Descriptor descriptor) { descriptor_ = std::move(descriptor); }
  virtual void SetValueType(ValueType type) { value_type_ = type; }
  virtual void SetValue(Value value) { value_ = std::move(value); }
  virtual void SetFocusable(bool focusable) { GetView().SetFocusable(focusable); }
  // Shows or hides and enables or disables the view. The look and the focus list do not follow.
  virtual void SetState(WidgetState state);
  // Enters a focusable view in the focus list, enabled in the normal state.
  virtual void RegisterFocus();

  DisplayFormat GetDisplayFormat() const { return display_format_; }
  ValueType GetValueType() const { return value_type_; }
  const Value& GetValue() const { return value_; }
  // Null when the value or the descriptor is missing or of another kind.
  template <typename T>
  const T* GetValueAs() const {
    return std::get_if<T>(&value_);
  }
  template <typename T>
  const T* GetDescriptorAs() const {
    return std::get_if<T>(&descriptor_);
  }

  // ---- State and look

  WidgetState GetState() const { return state_; }
  bool IsInteractive() const { return state_ == WidgetState::Normal; }
  bool IsHovered() const { return hovered_; }
  bool IsFocused() const { return focused_; }
  bool IsSelected() const { return selected_; }
  // By priority: disabled, hover with or without focus, focused, selected, normal.
  Look GetLook() const;
  LookTable& Looks() { return looks_; }
  const LookTable& Looks() const { return looks_; }
  // Takes the decoration's colours from the present look; one that is not set stays as it is.
  virtual void RefreshLook();

  // These store a picture without showing it.
  void SetNormalImage(const ImageRef& image) { looks_[Look::Normal].image.Set(image); }
  void SetHoverImage(const ImageRef& image) { looks_[Look::Hover].image.Set(image); }
  void SetFocusedImage(const ImageRef& image) { looks_[Look::Focused].image.Set(image); }

  const std::optional<EFI_GUID>& GetFontFile() const { return font_file_; }
  void SetFontFile(const std::optional<EFI_GUID>& file) { font_file_ = file; }
  // 0 when no attribute has set it.
  int GetFontSize() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }
  // One of AttrTag::Orientation to AttrTag::Spacing. Unset, the first is -1 and the others are 0.
  int GetParameter(AttrTag tag) const;

  // ---- Events

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  bool OnKey(KeyAction action) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  // Passes the focus notifications and ScrollToFocus on; the others end here.
  void OnNotification(NotifyCode code) override;
  void OnSelectionChanged() override;
  // Steps the scrolling. A subclass with an animation of its own gives that another id.
  void AnimationStep(uint32_t id, double fraction) override;

 protected:
  static constexpr uint32_t kScrollAnimationId = 0;

  // ---- Reports. Each answers whether it was made. Within a key, pointer, focus or refresh event
  // the widget outlives the callback; elsewhere, hold a ViewGuard to go on using it.

  bool HasEngineCallback() const { return static_cast<bool>(callback_); }
  bool HasItem() const { return report_to_ == ReportTo::Owner || item_; }
  // A callback, an item and a focusable view.
  bool CanReport() const;
  // Only if CanReport.
  bool Report(ItemAction action, Value parameter = {});
  // Whenever there is a callback.
  bool ReportUnchecked(ItemAction action, Value parameter = {});
  // The same for a report that the callback answers in. Fills in the item.
  bool Send(ItemReport& report);
  // Reports Refresh every `ticks` timer ticks for as long as the widget lives.
  void StartRefreshTimer(int ticks);

  // ---- Keys and focus

  static CView* FindFocusTarget(FocusTarget kind);
  static void ReorderFocus(std::span<CView* const> views);
  static void InsertFocus(const CView& after, std::span<CView* const> views);
  static void RemoveFocus(std::span<CView* const> views);
  // A container's part in NotifyCode::FocusGained: the view below becomes its focus proxy, and the
  // news goes on upward as its own.
  void RelayFocusGained();
  void SetHovered(bool hovered) { hovered_ = hovered; }
  void SetFocused(bool focused) { focused_ = focused; }

  // ---- Scrolling

  // The one rule for a part that opens from this widget, such as a drop-down list or a picker's
  // panel: every list that holds the widget scrolls at once just far enough for the part to lie
  // wholly in sight, or, where it is taller than the list's sight, for its bottom to, where the
  // buttons are.
  void RevealOpenedPart(const CView& part);
  // A list's share of that rule for a view inside it; nothing in other widgets.
  virtual void BringIntoSight(const CView& /*view*/) {}
  // Glides `content` until `child` lies `margin` pixels inside an edge of `viewport`.
  void ScrollChildIntoView(CView& content, const CView& child, const CView& viewport, int margin,
                           Axis axis, Edge edge);
  // The same vertically and at once, which ends any glide.
  void PlaceChildVisible(CView& content, const CView& child, const CView& viewport, int margin,
                         Edge edge);
  void StopScrolling() { scroll_animation_.Stop(); }

 private:
  static constexpr size_t kParameterCount = 8;

  void StoreAttribute(const AttrRecord& record);
  void ApplyViewAttribute(const AttrRecord& record);
  void AnimateMove(double fraction);

  WeakPtr<Item> item_;
  EngineCallback callback_;
  ReportTo report_to_ = ReportTo::Engine;
  DisplayFormat display_format_ = DisplayFormat::None;
  Descriptor descriptor_;
  ValueType value_type_ = ValueType::None;
  Value value_;

  WidgetState state_ = WidgetState::Normal;
  bool hovered_ = false;
  bool focused_ = false;
  bool selected_ = false;
  LookTable looks_;
  std::optional<EFI_GUID> font_file_;
  int font_size_ = 0;
  std::array<int, kParameterCount> parameters_{-1};

  Timer refresh_timer_;
  CAnimation scroll_animation_;
  WeakPtr<CView> moved_view_;
  gfx::Point move_start_;
  gfx::Point move_end_;
};

// The widget of a view; null for no view, and for a view with another handler or none.
CWidget* WidgetOf(const CView* view);

}  // namespace vorq::gui
