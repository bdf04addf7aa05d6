#include "engine/forms/control_host.h"

#include "engine/engine.h"
#include "engine/forms/hii_packages.h"
#include "engine/forms/page_set.h"
#include "engine/forms/variable_table.h"
#include "engine/hii_strings.h"
#include "engine/ifr/readers.h"
#include "engine/values.h"
#include "engine/variable_cache.h"
#include "uefi/collation.h"

namespace vorq::engine {
namespace {

Result<PageRef> GetLivePage(const PageSet& set, PageNumber page_number) {
  PageRef page = GetPageRecord(set, page_number);
  if (!page || page->hii_handle == nullptr) return EFI_NOT_FOUND;
  return page;
}

// Expressions see at most the first eight bytes of a value.
size_t NumberWidth(const ControlRecord& question) {
  return std::min(GetIfrStorageWidth(question.question), sizeof(uint64_t));
}

Result<IfrValue> ReadNumber(VariableCache& cache, const ControlRecord* question) {
  if (question == nullptr) return IfrValue::Number(0);
  return IfrValue::Number(TRY(cache.GetVariableNumber(
      question->variable_index, question->var_offset, NumberWidth(*question))));
}

Result<IfrValue> ReadQuestion(Engine& engine, uint16_t question_id, PageNumber page_number) {
  TRY(GetLivePage(engine.page_set(), page_number));
  return ReadNumber(engine.values().cache, FindQuestion(engine, question_id, page_number));
}

// A check judges the question that it follows. A text that is still empty is not judged.
Result<IfrValue> ReadCheckedValue(Engine& engine, const ControlRecord& check) {
  VariableCache& cache = engine.values().cache;
  const PageRef page = TRY(GetLivePage(engine.page_set(), check.page_number));
  const ControlRecord* subject = nullptr;
  for (const ControlRef& control : page->controls) {
    if (!control->is_check()) {
      subject = IsQuestion(control->question) ? control.get() : nullptr;
    } else if (control->condition == check.condition) {
      break;
    }
  }
  if (subject == nullptr || subject->type != ControlType::String) return ReadNumber(cache, subject);
  Bytes stored(GetIfrStorageWidth(subject->question));
  TRY(cache.GetVariableValue(subject->variable_index, subject->var_offset, stored));
  const String text = Utf16FromBytes(stored);
  if (text.empty()) return EFI_NOT_STARTED;
  return IfrValue::Text(text);
}

}  // namespace

ControlHost::ControlHost(Engine& engine, const ControlRecord& control)
    : engine_(engine), cache_(engine.values().cache), control_(control) {}

EFI_STATUS ControlHost::WriteQuestionValueById(uint16_t question_id, const IfrValue& value) const {
  TRY(GetLivePage(engine_.page_set(), control_.page_number));
  const ControlRecord* question = FindQuestion(engine_, question_id, control_.page_number);
  if (question == nullptr) return EFI_SUCCESS;
  return cache_.SetVariableNumber(question->variable_index, question->var_offset,
                                  NumberWidth(*question), value.number);
}

Result<IfrValue> ControlHost::ReadQuestionValueById(uint16_t question_id) {
  return ReadQuestion(engine_, question_id, control_.page_number);
}

Result<IfrValue> ControlHost::ReadOwnValue() {
  return control_.is_check() ? ReadCheckedValue(engine_, control_)
                             : ReadQuestionValueById(control_.question_id);
}

Result<IfrValue> ControlHost::ReadRemoteValue(uint16_t question_id,
                                              const EFI_IFR_QUESTION_REF3& where) {
  return ReadQuestion(engine_, question_id, TRY(FindRemotePage(where)));
}

Result<PageNumber> ControlHost::FindRemotePage(const EFI_IFR_QUESTION_REF3& where) {
  if (where.Guid != EFI_GUID{}) {
    if (const auto page = FindPageByFormset(engine_.page_set(), where.Guid)) return *page;
  }
  if (where.DevicePath == 0) return control_.page_number;
  const std::optional<String> path = GetText(where.DevicePath);
  if (!path) return EFI_NOT_FOUND;
  std::optional<PageNumber> match;
  for (const PageRef& page : FormPages(engine_)) {
    if (page->hii_handle == nullptr || page->parent_page != kRootPage) continue;
    if (GetDevicePathText(page->hii_handle) != path) continue;
    if (match) return EFI_NO_MAPPING;
    match = page->page_number;
  }
  return match.value_or(control_.page_number);
}

Result<uint32_t> ControlHost::FindStore(const EFI_IFR_GET& where) const {
  if (control_.hii_handle == nullptr) return EFI_NOT_FOUND;
  const auto index = engine_.variables().FindVariableIndex(where.VarStoreId, control_.hii_handle);
  if (!index) return EFI_NOT_FOUND;
  return *index;
}

Result<uint64_t> ControlHost::ReadStore(const EFI_IFR_GET& where) {
  return cache_.GetVariableNumber(TRY(FindStore(where)), where.VarOffset,
                                  GetIfrTypeWidth(where.VarStoreType));
}

EFI_STATUS ControlHost::WriteStore(const EFI_IFR_GET& where, uint64_t value) {
  return cache_.SetVariableNumber(TRY(FindStore(where)), where.VarOffset,
                                  GetIfrTypeWidth(where.VarStoreType), value);
}

Opcode ControlHost::FindRule(uint8_t rule_id) {
  const Result<PageRef> page = GetLivePage(engine_.page_set(), control_.page_number);
  if (!page) return {};
  for (const ControlRef& rule : (*page)->controls) {
    if (rule->type == ControlType::Rule && rule->question_id == rule_id) return rule->condition;
  }
  return {};
}

std::optional<String> ControlHost::GetText(StringId id) {
  return GetHiiString(control_.hii_handle, id);
}

Result<String> ControlHost::ChangeCase(StringView text, bool to_upper) {
  auto* collation = TRY(uefi::LocateUnicodeCollation());
  String changed(text);
  (to_upper ? collation->StrUpr : collation->StrLwr)(collation, changed.data());
  return changed;
}

Result<bool> ControlHost::Matches(StringView text, StringView pattern) {
  auto* collation = TRY(uefi::LocateUnicodeCollation());
  return collation->MetaiMatch(collation, String(text).c_str(), String(pattern).c_str());
}

}  // namespace vorq::engine
