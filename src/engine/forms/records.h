// Pages and controls: what the engine knows of a form and of each of its questions and statements.
//
// Both are shared, and a control owns a share of the byte code it points into. A screen may
// therefore keep a reference for as long as it likes: records never move when other formsets are
// parsed, and those of a removed package stay readable, with a null HII handle.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "contracts/setup_database.h"
#include "engine/ifr/opcode.h"
#include "uefi/abi/hii.h"

namespace vorq::engine {

// The position of a page in the page set. Page 0 is the root page, and as a parent means "none".
using PageNumber = uint16_t;
inline constexpr PageNumber kRootPage = 0;

// A forms package, or the private byte code of a control copy.
using IfrCode = std::shared_ptr<const Bytes>;

// Names a control within its form from one boot to the next. Statements without a scope share the
// identity of the control that follows them.
struct ControlRecordIdentity {
  uint16_t first = 0;  // The opcodes inside the scopes of the form's earlier controls.
  uint16_t second = 0;

  bool operator==(const ControlRecordIdentity&) const = default;
};

struct DefaultRow {
  uint16_t default_id = 0;
  Bytes value;
};

struct ControlRecord {
  EFI_HII_HANDLE hii_handle = nullptr;
  ControlType type = ControlType::None;
  uint32_t flags = kControlVisible;
  uint16_t question_id = 0;  // The RuleId of a rule, the DefaultId of a reset button.
  uint16_t prompt_id = 0;
  uint16_t help_id = 0;
  uint16_t device_path_id = 0;
  PageNumber page_number = 0;
  ControlRecordIdentity identity;

  // Where the value lives in the variable cache.
  uint32_t variable_index = 0;
  uint16_t var_offset = 0;

  // Where a link leads.
  std::optional<PageNumber> destination_page;
  uint16_t ref_question_id = 0;

  IfrCode code;
  Opcode question;   // Null for a check.
  Opcode condition;  // The outermost condition around the question, a check's own opcode, or null.

  // Both of ValueWidth() bytes, and empty when the question has no default.
  Bytes manufacturing_default;
  Bytes standard_default;
  std::vector<DefaultRow> default_rows;

  size_t ValueWidth() const { return standard_default.size(); }
  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
  bool interactive() const { return Has(kControlInteractive); }
  bool read_only() const { return Has(kControlReadOnly); }
  bool reset_required() const { return Has(kControlResetRequired); }
  bool is_check() const {
    return type == ControlType::InconsistentIf || type == ControlType::NoSubmitIf;
  }
  // In ticks of 100 ms; 0 for none.
  uint32_t refresh_interval() const {
    return (flags & kControlRefreshMask) >> kControlRefreshShift;
  }
  ControlAccess access() const {
    return static_cast<ControlAccess>((flags & kControlAccessMask) >> kControlAccessShift);
  }
};
using ControlRef = std::shared_ptr<ControlRecord>;

struct PageRecord {
  // Null for the root page and for a page whose formset is absent or was removed: walks that read
  // opcodes or call owners skip those.
  EFI_HII_HANDLE hii_handle = nullptr;
  PageIdRecord formset{};
  uint16_t form_id = 0;
  uint16_t title_id = 0;
  PageNumber page_number = 0;
  PageNumber parent_page = kRootPage;
  uint32_t flags = 0;
  // Its package was removed a moment ago and may come back to this page number.
  bool awaits_return = false;
  std::vector<ControlRef> controls;

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};
using PageRef = std::shared_ptr<PageRecord>;

}  // namespace vorq::engine
