// How the rows of a form look.
#pragma once

#include "screens/model/node.h"

namespace vorq::screens {

// The row at the top of a sub-form, which names the way to it and leads back.
enum class FormPathPart { Row, Icon, Button };

// The layout of these and of every RowRole, refined by what each row holds.
void LayOutFormPage(PageItemNode& form_page, uint16_t form_id);

}  // namespace vorq::screens
