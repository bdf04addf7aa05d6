// Every variable as setup first saw it in this boot, and a scratch value as this session first saw
// it: what the change log compares with.
#pragma once

#include "base/bytes.h"
#include "engine/variable_index.h"

namespace vorq::screens {

class Session;

// Copies the cached variables that have no baseline yet.
void ExtendChangeLogBaseline(Session& session);

// Exactly `width` bytes, with zeros beyond the variable's end. A scratch value seen for the first
// time is its own baseline.
Bytes ReadChangeLogBaseline(Session& session, engine::VariableIndex index, size_t offset,
                            size_t width);

}  // namespace vorq::screens
