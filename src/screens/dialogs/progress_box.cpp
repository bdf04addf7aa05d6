#include <algorithm>

#include "engine/hii_strings.h"
#include "gui/core/screen_root.h"
#include "gui/core/view.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/dialogs.h"
#include "uefi/firmware.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

enum class Id { Percent, Bar };

constexpr uint64_t kHighestShownPercent = 99;
constexpr size_t kDotPhases = 4;
constexpr uint32_t kHiddenCursorMode = 0;

constexpr PageTableRow kRows[] = {
    {Part::Message, Part::Root, Label},
    {Id::Percent, Part::Root, Label},
    {Id::Bar, Part::Root, ProgressBar},
};

constexpr LayoutRow kLayout[] = {
    {Part::Title, {{Y, 254}, {LabelVAlign, theme::Align::Centre}}},
    {Part::Message, {{Y, 304}, {InsetY, 0}, {Height, 92}}},
    {Id::Percent, {Box(300, 404, 400, 40), theme::kBodyText, {LabelVAlign, theme::Align::End}}},
    {Id::Bar, {Box(300, 450, 400, 30), {BackgroundColor, theme::kField}}},
};

struct ProgressBox {
  explicit ProgressBox(Session& owner) : session(owner) {}

  Session& session;
  NodeRef page;
  std::optional<Interruption> interrupted;
  size_t dot_count = 0;
};

void ShowCursor(bool shown) {
  gui::GetScreenRoot().GetCursorView().SetVisible(shown);
  if (gui::CPointerDevice* device = gui::GetApplication().GetPointerDevice()) {
    PointerDeviceProtocol& pointer = device->GetProtocol();
    pointer.SetCursorMode(&pointer,
                          shown ? PointerDeviceProtocol::kSetupCursorMode : kHiddenCursorMode);
  }
}

String PercentText(uint64_t percent, size_t& dot_count) {
  String text = Format(engine::GetOwnString(strings::kProgressPercent),
                       std::min(percent, kHighestShownPercent));
  text += u'%';
  if (percent > kHighestShownPercent) {
    text.append(std::exchange(dot_count, (dot_count + 1) % kDotPhases), u'.');
  }
  return text;
}

void Draw(ProgressBox& box, StringView title, StringView message, uint64_t percent, String text) {
  if (!box.page) {
    box.interrupted.emplace(box.session);
    box.page = BuildDialog(box.session, {.picture = pictures::kDialogProgress}, kRows, kLayout);
    box.page->Own().on_cancel = nullptr;
  }
  const NodeRef page = box.page;
  SetItemText((*page)[Part::Title], String(title));
  SetItemText((*page)[Part::Message], String(message));
  SetItemText((*page)[Id::Percent], std::move(text));
  (*page)[Id::Bar].Own().value = [percent] { return percent; };
  (*page)[Id::Bar].Mark(RefreshLevel::Value);

  const ScopedValue active(box.session.modal_dialog_active, true);
  ShowDialog(box.session, *page);
  gui::GetApplication().RunModalSinglePass();
}

void Close(ProgressBox& box) {
  ShowCursor(true);
  box.page = nullptr;
  if (const auto interrupted = std::exchange(box.interrupted, std::nullopt)) interrupted->Resume();
}

}  // namespace

void ShowProgressBox(Session& session, PostProgressRequest request, StringView title,
                     StringView message, uint64_t percent) {
  ProgressBox& box = session.Part<ProgressBox>();
  switch (request) {
    case PostProgressRequest::Create:
      ShowCursor(false);
      return Draw(box, title, message, percent, {});
    case PostProgressRequest::Update:
      return Draw(box, title, message, percent, PercentText(percent, box.dot_count));
    case PostProgressRequest::Close: return Close(box);
  }
}

EFI_STATUS GuiShowPostProgressBox(PostProgressRequest request, const char16_t* title,
                                  const char16_t* message, const char16_t* /*legend*/,
                                  uint64_t percent, void** box, PostKeyResult* /*pending_key*/) {
  if (uefi::SystemTable().ConOut == nullptr) return EFI_NOT_READY;
  if (request == PostProgressRequest::Update && box == nullptr) return EFI_UNSUPPORTED;
  ShowProgressBox(Session::Get(), request, TextOrEmpty(title), TextOrEmpty(message), percent);
  return EFI_SUCCESS;
}

}  // namespace vorq::screens
