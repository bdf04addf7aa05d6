#include "engine/forms/variable_binder.h"

#include <limits>

#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/post_boxes.h"
#include "engine/variable_cache.h"
#include "uefi/variable.h"

namespace vorq::engine {
namespace {

constexpr uint32_t kMostVariables = 300;
constexpr uint32_t kStoreKinds = kVariableEfiStore | kVariableNameValueStore;
constexpr uint32_t kEngineFlags = kVariableNeverWritten | kVariableCacheOnly;
constexpr uint16_t kNoVarStore = 0;
constexpr size_t kLargestVariable = std::numeric_limits<uint16_t>::max();

uint32_t AppendVariable(VariableTable& variables, const VariableRecord& record) {
  const uint32_t index = variables.AppendVariableRecord(record);
  if (variables.size() >= kMostVariables) {
    ShowUnrecoverableError(u"Reached RVX Maximum supported variables");
  }
  return index;
}

// Besides name/value stores, the EFI varstores of UEFI 2.3 and earlier have no name of their own.
bool IsNamedByQuestions(const VariableRecord& store) {
  return (store.flags & kStoreKinds) != 0 && NameOf(store).empty();
}

void Claim(VariableRecord& record, const VariableRecord& declared, EFI_HII_HANDLE handle) {
  record.hii_handle = handle;
  record.flags = (record.flags & kEngineFlags) | declared.flags;
  record.varstore_id = declared.varstore_id;
  record.size = declared.size;
}

}  // namespace

VariableBinder::VariableBinder(VariableTable& variables, EFI_HII_HANDLE handle,
                               const EFI_GUID& formset_guid,
                               std::span<const VariableRecord> varstores, ScratchSpace& scratch)
    : variables_(variables), handle_(handle), formset_guid_(formset_guid), scratch_(scratch) {
  for (const VariableRecord& declared : varstores) {
    Store store{declared};
    if (!IsNamedByQuestions(declared)) store.variable_index = AddVarStore(declared);
    stores_.emplace(static_cast<uint16_t>(declared.varstore_id), store);
  }
  if (!variables_.FindSetupVariable(formset_guid)) {
    AppendVariable(
        variables_,
        {.vendor_guid = formset_guid, .name = u"Setup", .attributes = uefi::kStoredRuntime});
  }
}

void VariableBinder::Bind(ControlRecord& control) {
  const Opcode question = control.question;
  const uint16_t varstore_id = question.As<EFI_IFR_QUESTION>().VarStoreId;
  const auto store = stores_.find(varstore_id);
  if (IsQuestion(question) && control.type != ControlType::Ref && varstore_id != kNoVarStore &&
      store != stores_.end()) {
    if (const auto index = GetQuestionVariableIndex(store->second, question)) {
      control.variable_index = *index;
      control.var_offset = store->second.variable_index ? GetIfrVarOffset(question) : 0;
      return;
    }
  }
  BindToScratch(control);
}

uint32_t VariableBinder::AddVarStore(const VariableRecord& declared) {
  for (uint32_t index = 0; index < variables_.size(); ++index) {
    VariableRecord& record = variables_[index];
    if (record.vendor_guid != declared.vendor_guid || NameOf(record) != NameOf(declared) ||
        (record.flags & (kVariableNameValueStore | kVariableScratch)) != 0) {
      continue;
    }
    if (record.hii_handle == handle_ || index == kVarIndexSetup ||
        IsEngineKeptVariable(index, record) ||
        (record.hii_handle == nullptr && record.size == declared.size)) {
      Claim(record, declared, handle_);
      return index;
    }
  }
  VariableRecord record = declared;
  record.hii_handle = handle_;
  return AppendVariable(variables_, record);
}

std::optional<uint32_t> VariableBinder::GetQuestionVariableIndex(const Store& store,
                                                                 Opcode question) {
  if (store.variable_index) return store.variable_index;
  VariableRecord named = store.declared;
  named.hii_handle = handle_;
  named.name_string_id = GetIfrVarOffset(question);
  named.size = static_cast<uint16_t>(std::min(GetIfrQuestionWidth(question), kLargestVariable));
  SetName(named, GetHiiString(handle_, named.name_string_id).value_or(u""));
  if (NameOf(named).empty()) return std::nullopt;

  const auto find_named = [&](StringView name) {
    return variables_.FindIf([&](const VariableRecord& record) {
      return record.vendor_guid == named.vendor_guid &&
             (record.flags & kStoreKinds) == named.flags &&
             (record.hii_handle == handle_ || record.hii_handle == nullptr) &&
             NameOf(record) == name;
    });
  };
  std::optional<uint32_t> index = find_named(NameOf(named));
  if (!index) index = find_named(u"");
  if (!index) return AppendVariable(variables_, named);
  VariableRecord& record = variables_[*index];
  Claim(record, named, handle_);
  SetName(record, NameOf(named));
  record.name_string_id = named.name_string_id;
  return index;
}

void VariableBinder::BindToScratch(ControlRecord& control) {
  const size_t width = std::max(GetIfrQuestionWidth(control.question), control.ValueWidth());
  if (width == 0) return;
  ScratchSpace::Slot& slot = scratch_.slots[control.question_id];
  if (slot.width != width || control.question_id == 0) {
    if (!scratch_.variable_index ||
        variables_[*scratch_.variable_index].size + width > kLargestVariable) {
      scratch_.variable_index =
          AppendVariable(variables_, {.vendor_guid = formset_guid_,
                                      .flags = kEngineFlags | kVariableScratch,
                                      .hii_handle = handle_});
    }
    VariableRecord& record = variables_[*scratch_.variable_index];
    slot = {*scratch_.variable_index, record.size, width};
    record.size = static_cast<uint16_t>(std::min(record.size + width, kLargestVariable));
  }
  control.variable_index = slot.variable_index;
  control.var_offset = slot.offset;
}

}  // namespace vorq::engine
