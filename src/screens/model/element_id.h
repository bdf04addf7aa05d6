#pragma once

#include <cstdint>
#include <type_traits>

namespace vorq::screens {

// Names a node within its tree, for searches and for the layout. Every screen declares an
// enumeration of its own; ids of different enumerations never equal each other.
class ElementId {
 public:
  constexpr ElementId() = default;
  template <typename Enum>
    requires std::is_enum_v<Enum>
  constexpr ElementId(Enum id) : family_(&kFamily<Enum>), number_(static_cast<uint32_t>(id)) {}

  bool operator==(const ElementId&) const = default;

 private:
  template <typename Enum>
  static constexpr char kFamily = 0;

  const char* family_ = nullptr;
  uint32_t number_ = 0;
};

}  // namespace vorq::screens
