// What the fake's services and protocols are built from. A test's own protocols may use it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "uefi/abi/types.h"

namespace vorq::fake {

// Fails the running test, or ends the program if there is none.
void Violation(const std::string& what);

void CheckPriority(std::string_view service, EFI_TPL highest);
// Begins a call that can fail: checks the priority, and returns the injected fault if one is due.
std::optional<EFI_STATUS> Enter(std::string_view service, EFI_TPL highest);

// A value that no handle, event or registration has had before. It points at nothing.
void* NewToken();

// Answers the usual way: the size always, and the bytes if the caller's buffer holds them.
EFI_STATUS CopyOut(ByteView bytes, size_t* size, void* buffer);

// A protocol that knows the object behind it.
template <typename Protocol, typename Owner>
struct Bound : Protocol {
  explicit Bound(Owner* owner) : Protocol{}, owner(owner) {}
  Bound(const Bound&) = delete;

  Owner* owner;
};

}  // namespace vorq::fake

// Points a member of a Bound protocol at its owner's method of the same name, less This.
#define FAKE_BIND(bound, device, Member, highest_tpl)                              \
  (bound).Member = [](auto* self, auto... arguments) -> EFI_STATUS {               \
    if (const auto fault = ::vorq::fake::Enter(device "." #Member, highest_tpl)) { \
      return *fault;                                                               \
    }                                                                              \
    return static_cast<const decltype(bound)*>(self)->owner->Member(arguments...); \
  }

// The same for a member that gives something back, and so is never made to fail.
#define FAKE_BIND_RELEASE(bound, device, Member, highest_tpl)                      \
  (bound).Member = [](auto* self, auto... arguments) -> EFI_STATUS {               \
    ::vorq::fake::CheckPriority(device "." #Member, highest_tpl);                  \
    return static_cast<const decltype(bound)*>(self)->owner->Member(arguments...); \
  }

// For a protocol member that the fake does not offer.
#define FAKE_UNSUPPORTED(member) (member) = [](auto...) { return EFI_UNSUPPORTED; }
