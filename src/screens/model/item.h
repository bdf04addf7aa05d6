// What a node shows. An item brings its own value, limits, state and actions, so the code that
// fills widgets and routes their reports knows no screen.
#pragma once

#include <functional>
#include <optional>

#include "base/ref_ptr.h"
#include "gui/widgets/value.h"

namespace vorq::screens {

class EngineItem;
class OwnItem;
class Session;
struct PageItemNode;

class ItemRecord : public RefCounted, public gui::Item {
 public:
  // Whether it ever has a value or a descriptor.
  virtual bool HasValue() const { return false; }
  // Without a value or a descriptor, the widget keeps the one it has.
  virtual gui::Value GetItemValueText() { return {}; }
  virtual gui::Descriptor BuildControlDescriptor() { return {}; }
  virtual gui::WidgetState GetItemCondition() { return gui::WidgetState::Normal; }
  virtual bool IsFocusable(gui::WidgetType /*widget*/) const { return false; }
  // Whether the widget is given a callback.
  virtual bool WantsReports() const { return false; }
  // Answers whether the item took the report. A key that it leaves goes to the setup hot keys.
  virtual bool OnReport(Session& /*session*/, gui::ItemReport& /*report*/) { return false; }

  virtual EngineItem* AsEngineItem() { return nullptr; }
  virtual OwnItem* AsOwnItem() { return nullptr; }

  WeakPtr<PageItemNode> node;
  // On a form: page ticks until the item is read again (0: never), and the count to go on with.
  uint8_t refresh_countdown = 0;
  uint8_t refresh_reload = 0;
};

// An item of one of the setup's own screens. Every member may be left empty. A handler may do
// anything, also free the tree that it belongs to.
class OwnItem final : public ItemRecord {
 public:
  bool HasValue() const override { return text != kNoString || value || descriptor; }
  gui::Value GetItemValueText() override;
  gui::Descriptor BuildControlDescriptor() override;
  gui::WidgetState GetItemCondition() override;
  bool IsFocusable(gui::WidgetType widget) const override;
  bool WantsReports() const override;
  bool OnReport(Session& session, gui::ItemReport& report) override;
  OwnItem* AsOwnItem() override { return this; }

  // One of the driver's own strings; shown while there is no `value`.
  StringId text = kNoString;
  std::function<gui::Value()> value;
  std::function<gui::Descriptor()> descriptor;  // Asked before the value.
  std::function<gui::WidgetState()> state;
  // Unset: buttons, switches, lists, edit boxes, links, clocks and tree nodes are, others are not.
  std::optional<bool> focusable;

  // Set these before the widget is made. The parameter is the index, flag, number, text or ids.
  std::function<void(const gui::Value& parameter)> on_activate;
  std::function<void()> on_cancel;   // Escape, or a list's own cancel.
  std::function<void()> on_refresh;  // A page's one-second tick, or AttrTag::RefreshPeriod.
  std::function<void()> on_edit_begin;
  std::function<void(bool gained)> on_focus;
  std::function<void(bool gained)> on_row_focus;
  std::function<void(bool entered)> on_hover;
  // A key that no widget used, or any key of a password box. True keeps it from the hot keys,
  // except for F12.
  std::function<bool(gui::ItemReport& report)> on_key;
};

// The number in an action's parameter; 0 for any other kind of value.
uint64_t NumberOf(const gui::Value& parameter);

bool SameValue(const gui::Value& a, const gui::Value& b);

}  // namespace vorq::screens
