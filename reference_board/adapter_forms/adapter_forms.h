// The settings of an add-in card, which the setup database knows nothing of.
#pragma once

#include "reference_board/common/form_owner.h"

namespace vorq::board {

// Keeps a name/value store, each value as a variable that holds its digits, and replaces its forms
// when the user asks for the expert settings.
class AdapterForms : public FormOwner {
 public:
  EFI_STATUS Start();

 private:
  Result<String> ExtractConfig(StringView request) override;
  EFI_STATUS RouteConfig(StringView configuration) override;
  Result<EFI_BROWSER_ACTION_REQUEST> OnChange(const Call& call) override;

  bool expert_ = false;
};

}  // namespace vorq::board
