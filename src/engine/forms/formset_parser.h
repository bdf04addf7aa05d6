// Turns a forms package into pages and controls. It calls no firmware: page numbers, handles and
// variables are given to the result when it joins the page set.
#pragma once

#include <functional>

#include "base/result.h"
#include "base/text.h"
#include "engine/forms/records.h"

namespace vorq::engine {

struct ParsedForm {
  PageRecord page;
  // The position of the parent form; none for a top-level form.
  std::optional<size_t> parent;
};

struct ParsedFormset {
  PageIdRecord id{};
  std::vector<VariableRecord> varstores;
  std::vector<ParsedForm> forms;
};

// Looks up a text of the package, which the default of a STRING question needs.
using TextSource = std::function<String(StringId)>;

// EFI_UNSUPPORTED for another kind of package, EFI_INVALID_PARAMETER for malformed opcodes. Only
// the first formset of a package counts.
Result<ParsedFormset> ParseFormsPackage(const IfrCode& package, const TextSource& texts);

// The FORM_SET that a forms package starts with, or null.
Opcode GetFormsetOpcode(ByteView package);

// The formset's GUID, and the class and subclass that its extension opcodes give.
PageIdRecord ReadFormsetClass(Opcode formset);

// Whether the formset's first class is platform setup or driver health.
bool IsSetupFormset(Opcode formset);

// FORM and FORM_MAP.
bool IsForm(Opcode opcode);

}  // namespace vorq::engine
