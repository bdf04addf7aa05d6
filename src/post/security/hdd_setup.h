// What the drive-security forms show, and what their password questions do. They work on one
// drive at a time: the selected one.
#pragma once

#include "contracts/hdd_security.h"
#include "engine/forms/records.h"

namespace vorq::engine {
class VariableCache;
}  // namespace vorq::engine

namespace vorq::post {

struct HddSecurity;

// Selects the drive and describes it in the stored record. Without such a drive the record stays
// as it is. Answers the drive's name in the driver's own strings, or 0.
StringId SelectHddSecurityDevice(HddSecurity& security, size_t index);
// Describes the selected drive afresh in the cached record.
void RefreshHddSecurityConfig(engine::VariableCache& cache, HddSecurity& security);

// Whether the drive has the question's password and, if a text is given, takes that text for it.
// EFI_UNSUPPORTED when not.
EFI_STATUS CheckHddPasswordEntry(engine::VariableCache& cache, HddSecurity& security,
                                 const engine::ControlRecord& question,
                                 std::optional<StringView> text = std::nullopt);

// An empty text clears the password, and then the drive checks `current` itself; it is not asked
// for beforehand. EFI_UNSUPPORTED means that the question is not a drive's, and the caller stores
// the text itself. A drive's refusal is EFI_ACCESS_DENIED; of `current`, EFI_SECURITY_VIOLATION.
EFI_STATUS SetHddPasswordFromControl(HddSecurity& security, const engine::ControlRecord& question,
                                     StringView text, StringView current = {});

}  // namespace vorq::post
