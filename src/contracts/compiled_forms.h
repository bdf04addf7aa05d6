// The types in which the form compiler describes a source's variables to its form owner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

namespace vorq::forms {

inline constexpr uint32_t kNoVariableIndex = UINT32_MAX;

struct FormVariable {
  const char16_t* name;
  EFI_GUID guid;
  size_t size;
  uint32_t attributes;
  uint32_t index;  // In the setup database.
  bool is_buffer;  // Read and written through the owner, not as a UEFI variable.
};

// Where a question's value lies.
struct FormField {
  FormVariable variable;
  size_t offset;
  size_t width;
};

}  // namespace vorq::forms
