// The items that show a form's controls.
#pragma once

#include "engine/forms/records.h"
#include "screens/model/item.h"

namespace vorq::engine {
class Engine;
}  // namespace vorq::engine

namespace vorq::screens {

enum class ItemKind : uint8_t {
  ControlRow,
  Prompt,
  Value,
  Help,
  Ornament,  // It only follows the control's state, like the arrow of a link.
};

// Texts that stand in for those of the control's package; either may be empty.
struct RowTexts {
  std::function<String()> prompt;
  std::function<String()> help;
};

// The control never moves and outlives its package, so the item survives any re-parse. The value
// is read from the engine's cache; the engine outlives the item.
class EngineItem final : public ItemRecord {
 public:
  EngineItem(engine::Engine& owner, ItemKind item_kind, engine::ControlRef shown)
      : engine(owner), kind(item_kind), control(shown), source(std::move(shown)) {}

  bool HasValue() const override {
    return kind != ItemKind::ControlRow && kind != ItemKind::Ornament;
  }
  gui::Value GetItemValueText() override;
  gui::Descriptor BuildControlDescriptor() override;
  gui::WidgetState GetItemCondition() override;
  bool IsFocusable(gui::WidgetType widget) const override;
  bool WantsReports() const override { return kind != ItemKind::Ornament; }
  bool OnReport(Session& session, gui::ItemReport& report) override;
  EngineItem* AsEngineItem() override { return this; }

  // Empty when there is none.
  String GetPrompt() const;
  String GetHelp() const;

  engine::Engine& engine;
  const ItemKind kind;
  const engine::ControlRef control;
  // The page's control that the item comes from: `control`, or the list that it is one entry of.
  engine::ControlRef source;
  RowTexts texts;
};

// Hidden when suppressed; disabled when greyed out or read-only.
gui::WidgetState GetControlState(engine::Engine& engine, const engine::ControlRecord& control);
// A checkbox, whether or not it asks to be shown as a switch.
bool IsCheckbox(const engine::ControlRecord& control);
// A link, a password or an action: its prompt is what is activated.
bool HasButtonPrompt(const engine::ControlRecord& control);
// A one-of whose choice deletes that boot or driver option.
bool IsDeleteOptionList(const engine::ControlRecord& control);
// How a NUMERIC is shown. The type is None for a width other than 1, 2, 4 or 8.
gui::NumberFormat GetNumberFormat(const engine::ControlRecord& control);
gui::ValueType GetNumberType(const engine::ControlRecord& control);

}  // namespace vorq::screens
