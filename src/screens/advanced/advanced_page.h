// Advanced Mode: the tabbed page that shows the forms.
#pragma once

#include "base/status.h"

namespace vorq::screens {

void BuildAdvancedModePage();

// Makes it the current screen and shows it on the start form, or without that on the first tab,
// with the focus in the form. EFI_NOT_FOUND, and nothing shown, when there is no tab.
EFI_STATUS ShowAdvancedModeStartForm();

}  // namespace vorq::screens
