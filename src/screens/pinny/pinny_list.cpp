#include "screens/pinny/pinny_list.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "screens/rows/form_path.h"
#include "screens/rows/special_rows.h"
#include "screens/session/session.h"
#include "uefi/variable.h"

namespace vorq::screens {
namespace {

constexpr uefi::VariableKey kPinny{u"Pinny", kSetupScreensGuid};
constexpr uefi::VariableKey kDeletedAll{u"CheckFavDelAll", kSetupScreensGuid};

struct DefaultQuestion {
  StringId prompt_id;  // In the strings of the form's owner.
  uint16_t form_id;

  bool operator==(const DefaultQuestion&) const = default;
};

constexpr DefaultQuestion kPinnyDefaultTable[] = {
    {0x07D6, kTuningFormId},
    {0x0804, kTuningFormId},
    {0x0746, kTuningFormId},
    {0x074A, kTuningFormId},
    {0x0749, kTuningFormId},
    {0x074D, kTuningFormId},
    {0x0750, kTuningFormId},
    {0x07B1, kTuningFormId},
    {0x00C3, kCpuConfigurationFormId},
    {0x020F, kAdvancedFormId},
    {0x0BD1, kAdvancedFormId},
    {0x0026, kBootFormId},
    {0x099F, kBootFormId},
    {0x0024, kBootConfigurationFormId},
    {0x0703, kBootConfigurationFormId},
    {0x04D8, kBootFormId},
};

bool IsDefaultQuestion(const DefaultQuestion& question) {
  return std::ranges::count(kPinnyDefaultTable, question) != 0;
}

}  // namespace

PinnyRecord PinnyRecordOf(engine::Engine& engine, const engine::ControlRecord& question) {
  const engine::PageRef page = engine::GetPageRecord(engine.page_set(), question.page_number);
  return {question.identity, page ? page->form_id : uint16_t{0}};
}

engine::ControlRef FindPinnyQuestion(engine::Engine& engine, const PinnyRecord& record) {
  const engine::PageRef page = FindPageByFormId(engine, record.form_id);
  if (!page || page->hii_handle == nullptr) return nullptr;
  for (const engine::ControlRef& control : page->controls) {
    if (control->identity == record.identity)
      return IsSpecialControl(engine, *control) ? nullptr : control;
  }
  return nullptr;
}

void PinnyList::LoadPinnyList() {
  records_.clear();
  capacity_ = kSpareRecords;
  deleted_all_.reset();
  if (const Result<Bytes> stored = uefi::GetVariableCopy(kPinny)) {
    records_.resize(stored->size() / sizeof(PinnyRecord));
    CopyBytes(MutableElementBytes(records_), *stored);
    capacity_ += records_.size();
  } else if (uefi::ReadVariableAs<uint8_t>(kDeletedAll).ValueOr(0) == 0) {
    RestoreDefaultPinnyList();
  }
}

EFI_STATUS PinnyList::Store() const {
  EFI_STATUS status = uefi::WriteVariable(kPinny, uefi::kStoredRuntime, ElementBytes(records_));
  if (records_.empty() && status == EFI_NOT_FOUND) status = EFI_SUCCESS;
  if (!deleted_all_.has_value()) return status;
  const uint8_t flag = *deleted_all_ ? 1 : 0;
  const EFI_STATUS noted = uefi::WriteVariable(kDeletedAll, uefi::kStored, BytesOf(flag));
  return status != EFI_SUCCESS ? status : noted;
}

bool PinnyList::AddPinnyRecord(const PinnyRecord& record) {
  if (!Append(record)) return false;
  deleted_all_ = false;
  return true;
}

bool PinnyList::RemovePinnyRecord(const PinnyRecord& record) {
  const auto found = std::ranges::find(records_, record);
  if (found == records_.end()) return false;
  records_.erase(found);
  return true;
}

void PinnyList::DeleteAllPinnyRecords() {
  deleted_all_ = true;
  std::erase_if(records_, [this](const PinnyRecord& record) {
    return FindPinnyQuestion(session_.engine(), record) != nullptr;
  });
}

void PinnyList::RecoverDefaultPinnyList() {
  std::erase_if(records_, [this](const PinnyRecord& record) {
    return FindPinnyQuestion(session_.engine(), record) != nullptr;
  });
  RestoreDefaultPinnyList();
  deleted_all_ = false;
}

bool PinnyList::Append(const PinnyRecord& record) {
  if (records_.size() >= capacity_ || std::ranges::count(records_, record) != 0) return false;
  records_.push_back(record);
  return true;
}

void PinnyList::RestoreDefaultPinnyList() {
  for (const engine::PageRef& page : engine::FormPages(session_.engine())) {
    if (!CanBeShown(session_.post(), *page)) continue;
    for (const engine::ControlRef& control : page->controls) {
      if (IsDefaultQuestion({control->prompt_id, page->form_id}) &&
          !IsSpecialControl(session_.engine(), *control)) {
        Append({control->identity, page->form_id});
      }
    }
  }
}

}  // namespace vorq::screens
