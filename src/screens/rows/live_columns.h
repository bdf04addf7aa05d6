// On the memory forms a row also shows what the memory is running with.
#pragma once

#include "engine/forms/records.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Puts the question's live values, if it has any on this form, between its prompt and its value.
void InsertLiveColumns(Session& session, PageItemNode& row, const engine::ControlRef& control,
                       uint16_t form_id);

}  // namespace vorq::screens
