#pragma once

#include <functional>
#include <map>

#include "base/scope.h"
#include "fake/service.h"
#include "support/ifr_builder.h"

namespace vorq::test {

// A driver that publishes a formset, records its callbacks and answers them as the test says.
class FormOwner : Pinned {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    uint16_t question_id;
    uint8_t type;
    uint64_t value;  // The first eight bytes.

    bool operator==(const Call&) const = default;
  };
  using Answer =
      std::function<EFI_STATUS(const Call&, EFI_IFR_TYPE_VALUE&, EFI_BROWSER_ACTION_REQUEST&)>;

  // The strings get the ids 1, 2, ...
  explicit FormOwner(const ifr::Code& formset, const std::vector<String>& strings = {u"Formset"});
  ~FormOwner();

  void Replace(const ifr::Code& formset) const;
  void Withdraw();

  EFI_HII_HANDLE handle() const { return handle_; }

  std::vector<Call> calls;
  Answer answer;  // Unset, every callback succeeds.

  // A name/value store that the owner serves itself; while it is empty, the owner serves none.
  // Unless `writable`, a write is answered with EFI_PROTOCOL_ERROR but kept all the same, as the
  // owner of a card whose settings cannot be stored does.
  std::map<String, uint64_t> named_values;
  bool writable = true;

  EFI_STATUS Callback(EFI_BROWSER_ACTION action, uint16_t question_id, uint8_t type,
                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request);
  EFI_STATUS ExtractConfig(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS RouteConfig(const char16_t* configuration, const char16_t** progress);

 private:
  fake::Bound<EFI_HII_CONFIG_ACCESS_PROTOCOL, FormOwner> access_{this};
  EFI_HANDLE driver_ = nullptr;
  EFI_HII_HANDLE handle_ = nullptr;
};

}  // namespace vorq::test
