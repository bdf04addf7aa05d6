// A protocol table that leads back to the object that installed it.
#pragma once

#include <type_traits>

#include "base/scope.h"

namespace vorq::uefi {

// The firmware hands a protocol's members only the table's address. The table comes first, so
// that address is this object's; `self` marks a live one, so that a stray pointer leads nowhere.
template <typename Protocol, typename Owner>
struct OwnedProtocol : Pinned {
  OwnedProtocol(Protocol initial, Owner& holder) : table(initial), owner(&holder), self(this) {}

  // Null for null, or for a table that is not one of these.
  static Owner* OwnerOf(const Protocol* given) {
    static_assert(std::is_standard_layout_v<OwnedProtocol>);
    if (given == nullptr) return nullptr;
    const auto* bound = reinterpret_cast<const OwnedProtocol*>(given);
    return bound->self == bound ? bound->owner : nullptr;
  }

  Protocol table;
  Owner* owner;
  const OwnedProtocol* self;
};

}  // namespace vorq::uefi
