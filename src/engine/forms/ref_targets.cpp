// Links that lead out of their own formset.
#include "engine/forms/hii_packages.h"
#include "engine/forms/page_set.h"
#include "engine/forms/page_set_state.h"
#include "engine/hii_strings.h"

namespace vorq::engine {
namespace {

constexpr size_t kRef2Length = offsetof(EFI_IFR_REF4, FormSetId);
constexpr size_t kRef3Length = offsetof(EFI_IFR_REF4, DevicePath);
constexpr size_t kRef4Length = sizeof(EFI_IFR_REF4);
constexpr size_t kRef5Length = sizeof(EFI_IFR_QUESTION);

// Empty when the link names no device.
String GetDevicePathString(const ControlRecord& control, StringId id) {
  return id == 0 ? String() : GetHiiString(control.hii_handle, id).value_or(u"");
}

std::optional<PageNumber> FindPageByDevicePath(const PageSet& set, const String& path) {
  for (const PageRef& page : set.pages) {
    if (page->hii_handle != nullptr && GetDevicePathText(page->hii_handle) == path) {
      return page->page_number;
    }
  }
  return std::nullopt;
}

bool HoldsQuestion(const PageSet& set, PageNumber page, uint16_t question_id) {
  for (const ControlRef& control : set.pages[page]->controls) {
    if (control->question_id == question_id) return true;
  }
  return false;
}

// A REF5 takes its target from its default value. Without one it leads to its own page.
void ResolveValueRef(const PageSet& set, const PageRecord& page, ControlRecord& control) {
  if (control.ValueWidth() != sizeof(EFI_HII_REF)) return;
  const EFI_HII_REF ref = *ReadAt<EFI_HII_REF>(control.standard_default);
  std::optional<PageNumber> target;
  if (ref.DevicePath == 0) {
    if (ref.FormSetGuid != EFI_GUID{})
      target = FindPageByFormsetAndForm(set, ref.FormSetGuid, ref.FormId);
    if (target && !HoldsQuestion(set, *target, ref.QuestionId)) target.reset();
  } else if (const String path = GetDevicePathString(control, ref.DevicePath); !path.empty()) {
    target = FindPageByDevicePath(set, path);
  }
  control.destination_page = target.value_or(page.page_number);
  control.ref_question_id =
      target && HoldsQuestion(set, *target, ref.QuestionId) ? ref.QuestionId : 0;
}

void ResolveFormsetRef(PageSet& set, const PageRecord& page, ControlRecord& control) {
  const auto ref = control.question.As<EFI_IFR_REF4>();
  const bool names_formset = ref.FormSetId != EFI_GUID{};
  auto target =
      names_formset ? FindPageByFormsetAndForm(set, ref.FormSetId, ref.FormId) : std::nullopt;
  if (target) AdoptPage(set, *target, page.page_number);

  if (control.question.length() < kRef4Length) {
    if (!target) target = FindPageByFormsetAndForm(set, page.formset.formset_guid, ref.FormId);
    if (target) control.destination_page = target;
    return;
  }
  const String path = GetDevicePathString(control, ref.DevicePath);
  if (!path.empty()) target = FindPageByDevicePath(set, path);
  control.destination_page = target.value_or(page.page_number);
}

}  // namespace

void ResolveRefTarget(PageSet& set, const PageRecord& page, ControlRecord& control) {
  if (control.hii_handle == nullptr || control.question.op() != EFI_IFR_REF_OP) return;
  const size_t length = control.question.length();
  if (length == kRef5Length) ResolveValueRef(set, page, control);
  if (length >= kRef2Length)
    control.ref_question_id = control.question.As<EFI_IFR_REF4>().QuestionId;
  if (length >= kRef3Length) ResolveFormsetRef(set, page, control);
}

}  // namespace vorq::engine
