// The owner of the board's Setup form set, whose sources are in forms/.
#pragma once

#include "reference_board/common/form_owner.h"

namespace vorq::board {

class SetupForms : public FormOwner {
 public:
  // Also stores the default stores, and the defaults of every setting that has no value yet.
  EFI_STATUS Start();

 private:
  Result<String> ExtractConfig(StringView request) override;
  EFI_STATUS RouteConfig(StringView configuration) override;
  Result<EFI_BROWSER_ACTION_REQUEST> OnChange(const Call& call) override;

  void DescribeSystem() const;
};

}  // namespace vorq::board
