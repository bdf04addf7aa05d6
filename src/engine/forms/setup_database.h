#pragma once

#include <array>
#include <vector>

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {

// A precompiled control, whose opcodes are still offsets into its formset's package.
struct DatabaseControl {
  ControlRecord record;
  uint64_t question_offset = 0;
  int64_t condition_offset = 0;
};

struct DatabasePage {
  PageRecord record;  // Without its controls.
  std::vector<DatabaseControl> controls;
};

struct DatabaseFormset {
  PageIdRecord id{};
  // The length of the package that its pages were compiled from.
  std::optional<uint32_t> package_length;
};

// The pages, variables and special-control rows that the firmware's build precompiled.
struct SetupDatabase {
  EFI_GUID root_formset_guid{};
  // String ids of the engine's own package for the first, second and third title line.
  std::array<StringId, 3> title_lines{};
  std::vector<DatabaseFormset> formsets;
  std::vector<DatabasePage> pages;
  std::vector<VariableRecord> variables;
  std::vector<SpecialControlRow> special_controls;  // The ConditionVariableGuidList.
};

// The SetupDataBlob in the image's own firmware file, without its leading GUID.
Result<Bytes> FindSetupDataBlob(EFI_HANDLE image);

// The title lines that the engine gives every database, whatever its build wrote there.
inline constexpr std::array<StringId, 3> kEngineTitleLines = {3, 4, 22};

// EFI_VOLUME_CORRUPTED when a table leaves the blob or there is no variable record. The title
// lines are the engine's own.
Result<SetupDatabase> IndexSetupDataBlob(ByteView blob);

}  // namespace vorq::engine
