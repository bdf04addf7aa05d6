// What the tests of the controls share.
#pragma once

#include <gmock/gmock.h>

#include "gui/core/application.h"
#include "gui/core/text_element.h"
#include "gui/resources/image_cache.h"
#include "support/toolkit_fixture.h"

namespace vorq::gui {

// Creates widgets at a given box, fills them with values and sorts out the reports they send back.
// A test typically calls AddAt, then Fill, then Focus, sends input and takes the reports.
// EchoValuesTo closes the loop for widgets whose display depends on the value coming back.
class ControlTest : public testing::Test, protected test::ToolkitFixture {
 protected:
  explicit ControlTest(gfx::Size screen = {kDesignWidth, kDesignHeight}) : ToolkitFixture(screen) {}

  template <typename Widget>
  Widget& AddAt(gfx::Rect box, std::initializer_list<AttrRecord> more = {},
                CView& parent = Page()) {
    std::vector<AttrRecord> attributes{{AttrTag::X, box.left},
                                       {AttrTag::Y, box.top},
                                       {AttrTag::Width, box.Width()},
                                       {AttrTag::Height, box.Height()},
                                       {AttrTag::Focusable, true}};
    // Appended last so that a caller can override a default, as tests do with Focusable set to
    // false.
    attributes.insert(attributes.end(), more);
    auto& widget = Create<Widget>(parent);
    Bind(widget, attributes);
    return widget;
  }

  static void Fill(CWidget& widget, ValueType type, Value value, Descriptor descriptor = {}) {
    const bool is_list = std::holds_alternative<OptionListDescriptor>(descriptor);
    widget.SetDisplayFormat(is_list ? DisplayFormat::OptionList : DisplayFormat::None);
    // The options go in before the value, so that an index such as 1 finds the list it points
    // into.
    widget.SetDescriptor(std::move(descriptor));
    widget.SetValueType(type);
    widget.SetValue(std::move(value));
    widget.SetState(widget.GetState());
  }

  // Names count from 1 while values count from 0: index 2 is Option 3.
  static OptionListDescriptor NumberedOptions(int count) {
    OptionListDescriptor list;
    for (int i = 1; i <= count; ++i) list.options.push_back(Widen("Option " + std::to_string(i)));
    return list;
  }

  static void Focus(CWidget& widget) { GetApplication().SetFocus(&widget.GetView()); }

  // As the engine does: what is chosen or entered comes back as the value.
  void EchoValuesTo(CWidget& widget) {
    // Holds a reference to the widget and takes the one callback slot, so a later call moves the
    // echo to another widget.
    on_report = [&widget](ItemReport& report) {
      if (report.action != ItemAction::Activate) return;
      widget.SetValue(report.parameter);
      widget.SetState(widget.GetState());
    };
  }

  // The parameters of the Activate reports that have one of this kind. Empties `reports`.
  template <typename Parameter = uint64_t>
  std::vector<Parameter> TakeActivations() {
    std::vector<Parameter> parameters;
    // Reports that don't match are dropped as well, so a later TakeActions won't see them.
    for (const ItemReport& report : std::exchange(reports, {})) {
      const auto* parameter = std::get_if<Parameter>(&report.parameter);
      if (report.action == ItemAction::Activate && parameter) parameters.push_back(*parameter);
    }
    return parameters;
  }

  template <typename Widget>
  static std::string TextOf(const Widget& widget) {
    return Narrow(widget.GetLabel().GetText());
  }

  static bool Shows(const CView& view, uint16_t picture) {
    return view.GetDrawBackgroundImage() &&
           view.GetBackgroundImage() == GetImageCache().GetByRef({.id = picture});
  }
};

}  // namespace vorq::gui
