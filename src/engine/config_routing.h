// Reads and writes the variable stores that belong to other drivers.
#pragma once

#include "base/bytes.h"
#include "base/text.h"
#include "contracts/setup_database.h"

namespace vorq::engine {

class Engine;
struct ControlRecord;

// "GUID=...&NAME=...&PATH=..." of the store.
Result<String> GetConfigHeader(const VariableRecord& record);

// Exactly `width` bytes, padded with zeros when the owner gives fewer.
Result<Bytes> ExtractVarStoreConfig(Engine& engine, const VariableRecord& record, size_t offset,
                                    size_t width);
// Hands the owner the whole value.
EFI_STATUS RouteVariableConfig(Engine& engine, const VariableRecord& record, ByteView value);
// Routes the configuration string of an ACTION question, if it has one.
EFI_STATUS RouteActionConfig(Engine& engine, const ControlRecord& control);

// The response that gives the whole of a buffer store the value `block`.
Result<String> BlockToConfigForVariable(Engine& engine, const VariableRecord& record,
                                        ByteView block);

}  // namespace vorq::engine
