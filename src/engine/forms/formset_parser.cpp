#include "engine/forms/formset_parser.h"

#include "engine/forms/control_parser.h"
#include "engine/forms/form_graph.h"
#include "engine/forms/variable_table.h"
#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

constexpr uint8_t kClassGuidCountMask = 0x03;

#pragma pack(push, 1)
// A GUID opcode that classifies its formset.
struct ClassExtension {
  static constexpr uint8_t kClass = 3;
  static constexpr uint8_t kSubclass = 4;

  EFI_IFR_OP_HEADER header;
  EFI_GUID guid;
  uint8_t kind;
  uint16_t value;
};
#pragma pack(pop)

size_t MinimumLength(Opcode opcode) {
  switch (opcode.op()) {
    case EFI_IFR_FORM_SET_OP:
      return offsetof(EFI_IFR_FORM_SET, FirstClassGuid) +
             (opcode.As<EFI_IFR_FORM_SET>().Flags & kClassGuidCountMask) * sizeof(EFI_GUID);
    case EFI_IFR_FORM_OP: return sizeof(EFI_IFR_FORM);
    case EFI_IFR_FORM_MAP_OP: return sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
    case EFI_IFR_VARSTORE_OP: return sizeof(EFI_IFR_VARSTORE);
    case EFI_IFR_VARSTORE_NAME_VALUE_OP: return sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case EFI_IFR_VARSTORE_EFI_OP: return offsetof(EFI_IFR_VARSTORE_EFI, Size);
    default: return IsQuestion(opcode) ? sizeof(EFI_IFR_QUESTION) : 0;
  }
}

// Every opcode is whole and every scope closes, so the walks below always reach their END.
bool IsWellFormed(Opcode formset) {
  const auto is_sound = [](Opcode opcode) {
    return opcode.length() >= MinimumLength(opcode) &&
           !(opcode.op() == EFI_IFR_END_OP && opcode.opens_scope());
  };
  for (const Opcode opcode : formset.scope()) {
    if (!is_sound(opcode)) return false;
  }
  const Opcode end = formset.ScopeEnd();
  return is_sound(formset) && end.op() == EFI_IFR_END_OP && is_sound(end);
}

std::optional<VariableRecord> ReadVarStore(Opcode opcode) {
  VariableRecord record{};
  if (opcode.op() == EFI_IFR_VARSTORE_OP) {
    const auto store = opcode.As<EFI_IFR_VARSTORE>();
    record = {.vendor_guid = store.Guid, .varstore_id = store.VarStoreId, .size = store.Size};
    SetName(record, Widen(AsciiFromBytes(opcode.BytesFrom(sizeof(store)))));
  } else if (opcode.op() == EFI_IFR_VARSTORE_EFI_OP) {
    const auto store = opcode.As<EFI_IFR_VARSTORE_EFI>();
    record = {.vendor_guid = store.Guid,
              .attributes = store.Attributes,
              .varstore_id = store.VarStoreId,
              .flags = kVariableEfiStore,
              .size = store.Size};
    SetName(record, Widen(AsciiFromBytes(opcode.BytesFrom(sizeof(store)))));
  } else if (opcode.op() == EFI_IFR_VARSTORE_NAME_VALUE_OP) {
    const auto store = opcode.As<EFI_IFR_VARSTORE_NAME_VALUE>();
    record = {.vendor_guid = store.Guid,
              .varstore_id = store.VarStoreId,
              .flags = kVariableNameValueStore};
  } else {
    return std::nullopt;
  }
  return record;
}

// A FORM_MAP takes the title of its standard method, else that of its first one.
PageRecord ReadFormHead(Opcode form) {
  PageRecord page{.form_id = form.Operand<uint16_t>(), .title_id = GetIfrTitleId(form)};
  if (form.op() != EFI_IFR_FORM_MAP_OP) return page;
  const auto methods =
      ToElements<EFI_IFR_FORM_MAP_METHOD>(form.BytesFrom(sizeof(EFI_IFR_FORM_MAP)));
  page.title_id = methods.front().MethodTitle;
  for (const EFI_IFR_FORM_MAP_METHOD& method : methods) {
    if (method.MethodIdentifier != EFI_HII_STANDARD_FORM_GUID) continue;
    page.title_id = method.MethodTitle;
    page.flags |= kPageStandardMap;
    break;
  }
  return page;
}

// Follows a walk through nested scopes and knows the outermost condition that is open.
class ConditionTracker {
 public:
  explicit ConditionTracker(Opcode enclosing = {}) : outermost_(enclosing) {}

  Opcode outermost() const { return outermost_; }

  void Pass(Opcode opcode) {
    if (opcode.op() == EFI_IFR_END_OP) {
      if (depth_-- == condition_depth_) *this = ConditionTracker();
    } else if (opcode.opens_scope()) {
      ++depth_;
      if (outermost_ || !IsVisibilityCondition(opcode)) return;
      outermost_ = opcode;
      condition_depth_ = depth_;
    }
  }

 private:
  Opcode outermost_;
  ptrdiff_t depth_ = 0;
  std::optional<ptrdiff_t> condition_depth_;
};

class FormParser {
 public:
  FormParser(const IfrCode& package, const TextSource& texts, Opcode form, Opcode formset_condition)
      : package_(package),
        texts_(texts),
        form_(form),
        conditions_(formset_condition),
        page_(ReadFormHead(form)) {}

  PageRecord ParseFormOpcodes() && {
    if (!form_.opens_scope()) return std::move(page_);
    const Opcode end = form_.ScopeEnd();
    for (Opcode opcode = form_.Next(); opcode != end;) opcode = Take(opcode);
    return std::move(page_);
  }

 private:
  // Returns the next opcode to look at.
  Opcode Take(Opcode opcode) {
    if (!GetControlType(opcode)) {
      conditions_.Pass(opcode);
      return opcode.Next();
    }
    AddControl(opcode);
    if (opcode.op() == EFI_IFR_LOCKED_OP) locked_ = true;
    if (opcode.op() == EFI_IFR_MODAL_TAG_OP) page_.flags |= kPageModal;
    if (HoldsControls(opcode)) {
      conditions_.Pass(opcode);
      return opcode.Next();
    }
    uint16_t passed = opcode.opens_scope() ? 1 : 0;
    for (const Opcode inner : opcode.scope()) {
      if (IsCheck(inner)) AddControl(inner);
      ++passed;
    }
    identity_.first += passed;
    return opcode.AfterScope();
  }

  void AddControl(Opcode opcode) {
    auto control =
        std::make_shared<ControlRecord>(ParseControl(opcode, conditions_.outermost(), texts_));
    control->code = package_;
    control->identity = identity_;
    if (locked_) control->flags |= kControlReadOnly;
    if (page_.Has(kPageStandardMap) && HasValueExpressions(opcode)) {
      control->flags |= kControlValueExpressions;
    }
    page_.controls.push_back(std::move(control));
  }

  const IfrCode& package_;
  const TextSource& texts_;
  const Opcode form_;
  ConditionTracker conditions_;
  PageRecord page_;
  ControlRecordIdentity identity_;
  bool locked_ = false;
};

}  // namespace

Result<ParsedFormset> ParseFormsPackage(const IfrCode& package, const TextSource& texts) {
  const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(*package);
  if (!header || header->Type != EFI_HII_PACKAGE_FORMS) return EFI_UNSUPPORTED;
  const Opcode formset = GetFormsetOpcode(*package);
  if (!formset || !IsWellFormed(formset)) return EFI_INVALID_PARAMETER;

  ParsedFormset parsed{.id = ReadFormsetClass(formset)};
  for (const Opcode opcode : formset.scope()) {
    if (const auto varstore = ReadVarStore(opcode)) parsed.varstores.push_back(*varstore);
  }
  ConditionTracker conditions;
  const Opcode end = formset.ScopeEnd();
  for (Opcode opcode = formset.Next(); opcode != end;) {
    if (IsForm(opcode)) {
      FormParser parser(package, texts, opcode, conditions.outermost());
      parsed.forms.push_back({std::move(parser).ParseFormOpcodes()});
      opcode = opcode.AfterScope();
    } else {
      conditions.Pass(opcode);
      opcode = opcode.Next();
    }
  }
  BuildFormGraph(parsed.forms);
  return parsed;
}

Opcode GetFormsetOpcode(ByteView package) {
  const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(package);
  if (!header || header->Length < sizeof(*header) || header->Length > package.size()) return {};
  const Opcode first(package.first(header->Length).subspan(sizeof(*header)));
  return first.op() == EFI_IFR_FORM_SET_OP ? first : Opcode();
}

PageIdRecord ReadFormsetClass(Opcode formset) {
  PageIdRecord id{.formset_guid = formset.As<EFI_IFR_FORM_SET>().Guid};
  for (const Opcode opcode : formset.scope()) {
    if (opcode.op() != EFI_IFR_GUID_OP) continue;
    const auto extension = opcode.As<ClassExtension>();
    if (extension.kind == ClassExtension::kClass) id.formset_class = extension.value;
    if (extension.kind == ClassExtension::kSubclass) {
      id.formset_subclass = extension.value;
      break;
    }
  }
  return id;
}

bool IsSetupFormset(Opcode formset) {
  const EFI_GUID first_class = formset.As<EFI_IFR_FORM_SET>().FirstClassGuid;
  return first_class == EFI_HII_PLATFORM_SETUP_FORMSET_GUID ||
         first_class == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

bool IsForm(Opcode opcode) {
  return opcode.op() == EFI_IFR_FORM_OP || opcode.op() == EFI_IFR_FORM_MAP_OP;
}

}  // namespace vorq::engine
