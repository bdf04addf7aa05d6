#include "screens/dialogs/confirmation.h"

#include "pictures/ids.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "strings/post_screen.h"

namespace vorq::screens {
namespace {

using enum gui::WidgetType;
using Part = DialogPart;

constexpr PageTableRow kOkRows[] = {
    {Part::Message, Part::Root, Label},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
};
constexpr LayoutRow kOkLayout[] = {{Part::Ok, {{gui::AttrTag::X, 480}}}};

constexpr PageTableRow kOkCancelRows[] = {
    {Part::Message, Part::Root, Label},
    {Part::Ok, Part::Root, PushButton, strings::kBoxOk},
    {Part::Cancel, Part::Root, PushButton, strings::kBoxCancel},
};

struct OpenConfirmation {
  NodeRef page;
};

uint16_t PictureOf(MessageTone tone) {
  switch (tone) {
    case MessageTone::Question: return pictures::kDialogQuestion;
    case MessageTone::Notice: return pictures::kDialogNotice;
    case MessageTone::Warning: break;
  }
  return pictures::kDialogWarning;
}

// The handler is a copy, as the page that holds it goes first.
void Answer(Session& session,
            std::function<void()> handler) {  // NOLINT(performance-unnecessary-value-param)
  session.Part<OpenConfirmation>().page = nullptr;
  session.current_page_node = nullptr;
  if (handler) handler();
  if (gui::GetApplication().IsExiting()) return;
  if (!session.current_page_node || IsCurrentPage(session, session.current_screen_node.Get())) {
    ShowCurrentScreen(session);
  }
}

}  // namespace

NodeRef BuildConfirmDialog(Session& session, MessageTone tone, PostBoxType type) {
  const DialogFrame frame{.picture = PictureOf(tone)};
  NodeRef page = type == PostBoxType::Ok ? BuildDialog(session, frame, kOkRows, kOkLayout)
                                         : BuildDialog(session, frame, kOkCancelRows);
  if (type == PostBoxType::YesNo) {
    (*page)[Part::Ok].Own().text = strings::kBoxYes;
    (*page)[Part::Cancel].Own().text = strings::kBoxNo;
  }
  AddPageTrait(session, *page, PageTrait::HidesKeyboard);
  return page;
}

void Confirm(Session& session, Confirmation confirmation) {
  const NodeRef page = BuildConfirmDialog(session, confirmation.tone, PostBoxType::OkCancel);
  const auto answer_with = [&session](std::function<void()> handler) {
    return
        [&session, handler = std::move(handler)](const gui::Value&) { Answer(session, handler); };
  };
  (*page)[Part::Title].Own().text = confirmation.title;
  (*page)[Part::Message].Own().text = confirmation.message;
  (*page)[Part::Ok].Own().on_activate = answer_with(std::move(confirmation.on_ok));
  (*page)[Part::Cancel].Own().on_activate = answer_with(std::move(confirmation.on_cancel));
  page->Own().on_cancel = [&session] { Answer(session, nullptr); };
  session.Part<OpenConfirmation>().page = page;
  ShowDialog(session, *page);
}

}  // namespace vorq::screens
