// The precompiled setup database: a freeform section of the driver's own firmware file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"

namespace vorq {

// The section's data starts with this GUID; all offsets count from the byte after it.
inline constexpr EFI_GUID kSetupDatabaseGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// Marks a CHECKBOX as a switch when a GUID opcode in its scope carries it.
inline constexpr EFI_GUID kSwitchCheckboxGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

enum class ControlType : uint16_t {
  None = 0,  // LOCKED or MODAL_TAG: nothing to show.
  Ref = 1,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistentIf = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  OrderedList = 15,
  String = 19,
  NoSubmitIf = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  DatabaseRef = 30,  // A link that only precompiled pages hold.
  Switch = 31,       // A CHECKBOX shown as a switch.
};

// ControlFlags.
inline constexpr uint32_t kControlVisible = 0x1;
inline constexpr uint32_t kControlAccessMask = 0x6;
inline constexpr uint32_t kControlAccessShift = 1;
inline constexpr uint32_t kControlResetRequired = 0x8;
inline constexpr uint32_t kControlReadOnly = 0x10;
inline constexpr uint32_t kControlInteractive = 0x20;
inline constexpr uint32_t kControlDefaultByExpression = 0x40;
inline constexpr uint32_t kControlRefreshMask = 0xFF00;
inline constexpr uint32_t kControlRefreshShift = 8;
inline constexpr uint32_t kControlRefreshEvent = 0x10000;
inline constexpr uint32_t kControlValueExpressions = 0x20000;

// What someone who entered the user password may do with a control.
enum class ControlAccess : uint8_t { ByConditions = 0, Edit = 1, View = 2, Hidden = 3 };

// Flags of a page.
inline constexpr uint32_t kPageHidden = 0x1;  // Not in the list of top-level pages.
inline constexpr uint32_t kPageModal = 0x10;
inline constexpr uint32_t kPageUnderDefaultParent = 0x20;
inline constexpr uint32_t kPageStandardMap = 0x40;

// Flags of a variable. Without a kind it is a buffer store reached by configuration routing.
inline constexpr uint32_t kVariableNeverWritten = 0x2;
inline constexpr uint32_t kVariableCacheOnly = 0x4;
inline constexpr uint32_t kVariableEfiStore = 0x1000;
inline constexpr uint32_t kVariableNameValueStore = 0x2000;
// Made by the engine for a formset's questions without a varstore; its values never reach storage.
inline constexpr uint32_t kVariableScratch = 0x8000;

// Flags of a special-control row.
inline constexpr uint32_t kSpecialActByKind = 0x1;
inline constexpr uint32_t kSpecialLaunchByProtocol = 0x2;
inline constexpr uint32_t kSpecialLaunchByPath = 0x4;
inline constexpr uint32_t kSpecialNotifyOwner = 0x8;

inline constexpr size_t kRecordNameUnits = 40;  // With the terminator.

#pragma pack(push, 1)

struct SetupDataHeader {
  uint8_t producer_data[20];
  EFI_GUID root_formset_guid;
  uint32_t reserved;
  uint32_t default_title_strings;
  uint32_t form_page_table;  // Its offsets count from the header, not from the table.
  uint32_t control_area;     // A plain run of control records.
  uint32_t variable_table;
  uint32_t formset_length_table;
  uint32_t condition_variable_guid_list;
  uint32_t page_id_table;
};

// `count` 32-bit offsets follow, counted from the table's start, and then the records.
struct OffsetTable {
  uint32_t count;
};

struct DefaultTitleStrings {
  uint8_t reserved[8];
  uint16_t title_lines[3];
};

// Row k - 1 tells from which forms package the pages of formset k were compiled.
struct FormsetLengthRow {
  uint32_t package_header;  // The low 24 bits are the length.
  uint32_t reserved;
};

// A row of the ConditionVariableGuidList. A question whose condition tests a variable with this
// GUID stands for a whole list of rows.
struct SpecialControlRow {
  EFI_GUID variable_guid;
  char16_t text[kRecordNameUnits];
  uint32_t flags;
  uint32_t list_kind;
};

// One formset.
struct PageIdRecord {
  EFI_GUID formset_guid;
  uint16_t formset_class;
  uint16_t formset_subclass;

  bool operator==(const PageIdRecord&) const = default;
};

// One form. `control_count` 32-bit offsets into the control area follow.
struct StoredPage {
  uint64_t hii_handle;
  uint16_t page_id_index;
  uint16_t form_id;
  uint16_t reserved1;
  uint16_t title_id;
  uint16_t page_number;
  uint16_t parent_page;
  uint32_t flags;
  uint32_t reserved2;
  uint32_t control_count;
};

// One question or statement. The manufacturing default, the standard default and `default_count`
// rows of {u16 DefaultId, value} follow, each value of `value_width` bytes.
struct StoredControl {
  uint64_t hii_handle;
  uint32_t variable_index;
  uint16_t question_id;
  uint16_t device_path_id;
  uint8_t default_count;
  uint8_t reserved1;
  uint16_t ref_question_id;
  ControlType type;
  uint16_t page_number;
  uint16_t destination_page;
  uint16_t reserved2;
  uint32_t flags;
  uint16_t help_id;
  uint16_t second_identity;
  uint16_t first_identity;
  uint16_t reserved3;
  uint64_t question_offset;  // From the start of the forms package; 0 for none.
  int64_t condition_offset;  // From the question, else from the package's start; 0 for none.
  uint16_t declared_width;
  uint16_t value_width;
  uint16_t prompt_id;
  uint16_t reserved4;
};

// One variable store. Other drivers see the live table of these.
struct VariableRecord {
  EFI_GUID vendor_guid;
  char16_t name[kRecordNameUnits];
  uint32_t attributes;
  uint32_t varstore_id;
  uint32_t flags;
  uint16_t name_string_id;
  uint16_t reserved1;
  void* hii_handle;  // Null until a formset claims the record.
  uint16_t size;
  uint8_t reserved2[6];
};

#pragma pack(pop)

static_assert(sizeof(SetupDataHeader) == 68 && offsetof(SetupDataHeader, form_page_table) == 44);
static_assert(sizeof(SpecialControlRow) == 104);
static_assert(sizeof(PageIdRecord) == 20);
static_assert(sizeof(StoredPage) == 32 && offsetof(StoredPage, flags) == 20);
static_assert(sizeof(StoredControl) == 64 && offsetof(StoredControl, flags) == 28);
static_assert(offsetof(StoredControl, first_identity) == 36);
static_assert(offsetof(StoredControl, question_offset) == 40);
static_assert(sizeof(VariableRecord) == 128 && offsetof(VariableRecord, attributes) == 96);
static_assert(offsetof(VariableRecord, hii_handle) == 112);

}  // namespace vorq
