// The look and geometry of a widget, as data: {{AttrTag::X, 8}, {AttrTag::Focusable, true}}.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "base/guid.h"
#include "gfx/color.h"
#include "gui/widgets/attr_tag.h"

namespace vorq {
struct FanCurveBlock;
}

namespace vorq::gui {

struct LineChartRecord;

// One attribute. Reading it as another kind than it was given answers zero or null.
class AttrRecord {
 public:
  template <typename Number>
    requires std::integral<Number> || std::is_enum_v<Number>
  constexpr AttrRecord(AttrTag tag, Number number)
      : tag_(tag), value_(static_cast<int32_t>(number)) {}
  constexpr AttrRecord(AttrTag tag, const EFI_GUID& guid) : tag_(tag), value_(guid) {}
  // These two are not owned; the widget copies them when the list is applied.
  constexpr AttrRecord(AttrTag tag, const FanCurveBlock* curve) : tag_(tag), value_(curve) {}
  constexpr AttrRecord(AttrTag tag, const LineChartRecord* chart) : tag_(tag), value_(chart) {}

  constexpr AttrTag Tag() const { return tag_; }
  constexpr int Int() const { return As<int32_t>(); }
  constexpr bool Flag() const { return Int() != 0; }
  constexpr uint8_t Byte() const { return static_cast<uint8_t>(Int()); }
  constexpr uint16_t ImageId() const { return static_cast<uint16_t>(Int()); }
  constexpr gfx::Color Color() const { return static_cast<gfx::Color>(Int()); }
  constexpr EFI_GUID Guid() const { return As<EFI_GUID>(); }
  constexpr const FanCurveBlock* FanCurve() const { return As<const FanCurveBlock*>(); }
  constexpr const LineChartRecord* Chart() const { return As<const LineChartRecord*>(); }

 private:
  template <typename T>
  constexpr T As() const {
    const T* value = std::get_if<T>(&value_);
    return value != nullptr ? *value : T{};
  }

  AttrTag tag_;
  std::variant<int32_t, EFI_GUID, const FanCurveBlock*, const LineChartRecord*> value_;
};

// Applied in order, so a later record wins over an earlier one.
using AttrList = std::span<const AttrRecord>;

}  // namespace vorq::gui
