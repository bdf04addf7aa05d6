// The stored form of the user's defaults: a 32-bit count, then for each variable a head and its
// value.
#pragma once

#include <vector>

#include "base/bytes.h"
#include "base/guid.h"
#include "base/text.h"
#include "engine/variable_index.h"

namespace vorq::engine {

struct UserDefaultsEntry {
  VariableIndex index = 0;  // At the time of saving.
  EFI_GUID guid = {};
  String name;
  ByteView value;
};

// A value too long for the format's 16-bit size is stored as none.
Bytes BuildUserDefaultsBlob(std::span<const UserDefaultsEntry> entries);

// The entries up to the first that is cut short. Their values lie inside `blob`.
std::vector<UserDefaultsEntry> ParseUserDefaultsBlob(ByteView blob);

}  // namespace vorq::engine
