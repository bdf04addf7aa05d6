// The rules by which a password question takes a new password.
#pragma once

#include "base/status.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {
class Engine;
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {
struct HddSecurity;
}  // namespace vorq::post

namespace vorq::screens {

// What was typed. It leaves no copy in freed memory.
struct PasswordEntry {
  PasswordEntry() = default;
  PasswordEntry(const PasswordEntry&) = default;
  PasswordEntry& operator=(const PasswordEntry&) = delete;
  ~PasswordEntry();

  String current;
  String fresh;
  String confirmation;
};

enum class PasswordCheckResult : uint8_t {
  Stored,
  ToBeCleared,  // The current password is right, and no new one was typed.
  Refused,
  CurrentIsWrong,
};

// A drive's password question asks `drives`; the others read their variable in `cache`.
bool HasStoredPassword(engine::VariableCache& cache, post::HddSecurity& drives,
                       const engine::ControlRecord& control);

// Stores the new password if the entry is in order.
PasswordCheckResult ValidatePasswordEntry(engine::Engine& engine, post::HddSecurity& drives,
                                          const engine::ControlRecord& control,
                                          PasswordEntry entry);

// An empty text clears the password. A drive checks `current` as it clears its password, and its
// refusal is EFI_SECURITY_VIOLATION.
EFI_STATUS StorePassword(engine::Engine& engine, post::HddSecurity& drives,
                         const engine::ControlRecord& control, StringView text,
                         StringView current = {});

}  // namespace vorq::screens
