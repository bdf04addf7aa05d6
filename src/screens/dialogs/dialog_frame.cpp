#include "screens/dialogs/dialog_frame.h"

#include "gui/widgets/widget.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"

namespace vorq::screens {
namespace {

using enum gui::AttrTag;
using enum gui::WidgetType;
using Part = DialogPart;

constexpr uint8_t kBackdropAlpha = 70;
constexpr int kPictureSide = 64;
constexpr int kPictureLead = 96;

// From the top of the band, and for the buttons from its bottom.
constexpr int kTitleOffset = 10;
constexpr int kPictureOffset = 24;
constexpr int kMessageOffset = kDialogMessageTop - kDialogTop;
constexpr int kButtonOffset = 45;

constexpr PageTableRow kFrame[] = {
    {Part::Root, kNoParent, SlidePageContainer}, {Part::Backdrop, Part::Root, StateImage},
    {Part::Band, Part::Root, StateImage},        {Part::Edge, Part::Root, StateImage},
    {Part::Picture, Part::Root, StateImage},     {Part::Title, Part::Root, Label},
};

constexpr LayoutRow kFrameLayout[] = {
    {Part::Root, {theme::kFullScreen}},
    {Part::Backdrop, {theme::kFullScreen, {BackgroundColor, gfx::kBlack}, {Alpha, kBackdropAlpha}}},
    {Part::Band, {{Width, gui::kDesignWidth}, {BackgroundColor, theme::kDialog}}},
    {Part::Edge, {Sized(gui::kDesignWidth, 2), {BackgroundColor, theme::kAccent}}},

    {Part::Title, {Sized(600, 40), theme::kTitleText, {LabelVAlign, theme::Align::End}}},
    {Part::Message,
     {Sized(600, 240), {InsetY, 8}, theme::kBodyText, {ForegroundColor, theme::kSoftText}}},
    {Part::Ok, {{X, 520}, theme::kButton}},
    {Part::Cancel, {{X, 660}, theme::kButton}},
};

void PlaceFrame(PageItemNode& page, const DialogFrame& frame) {
  const int buttons = frame.top + frame.height - kButtonOffset;
  AddLayoutTable(page, std::initializer_list<LayoutRow>{
                           {Part::Band, {{Y, frame.top}, {Height, frame.height}}},
                           {Part::Edge, {{Y, frame.top}}},
                           {Part::Picture,
                            {PictureBox(frame.left - kPictureLead, frame.top + kPictureOffset,
                                        kPictureSide, kPictureSide),
                             {ImageId, frame.picture}}},
                           {Part::Title, {At(frame.left, frame.top + kTitleOffset)}},
                           {Part::Message, {At(frame.left, frame.top + kMessageOffset)}},
                           {Part::Ok, {{Y, buttons}}},
                           {Part::Cancel, {{Y, buttons}}},
                       });
}

gui::CView* FocusedView(gui::CFocusManager& focus) {
  return focus.FindTarget(gui::FocusTarget::Current);
}

}  // namespace

NodeRef BuildDialog(Session& session, const DialogFrame& frame, PageTable rows,
                    LayoutTable layout) {
  std::vector<PageTableRow> table(std::begin(kFrame), std::end(kFrame));
  table.insert(table.end(), rows.begin(), rows.end());
  NodeRef page = BuildItemTree(table, kFrameLayout);
  PlaceFrame(*page, frame);
  AddLayoutTable(*page, layout);
  page->layout = layout;
  page->Own().on_cancel = [&session] { DismissDialog(session); };
  (*page)[Part::Title].Own().text = frame.title;
  return page;
}

void SetItemText(PageItemNode& node, String text) {
  node.Own().value = [text = std::move(text)] { return text; };
  node.Mark(RefreshLevel::Value);
}

void FinishPendingEdit(Session& session) {
  gui::CFocusManager& focus = session.toolkit().focus();
  if (gui::CView* focused = FocusedView(focus)) focus.KillFocus(*focused);
}

void ShowDialog(Session& session, PageItemNode& page, const ItemRecord* focus) {
  const NodeRef keep(&page);
  FinishPendingEdit(session);
  ShowPage(session, page, focus);
  session.toolkit().application().ClearLeftHeld();
}

Interruption::Interruption(Session& session)
    : session_(&session), page_(session.current_page_node) {
  const gui::CWidget* focused = gui::WidgetOf(FocusedView(session.toolkit().focus()));
  if (focused != nullptr) focus_ = static_cast<ItemRecord*>(focused->GetItem());
}

void Interruption::Resume() const {
  if (!page_ || (!focus_ && session_->current_screen_node == page_.Get())) {
    return ShowCurrentScreen(*session_);
  }
  ShowPage(*session_, *page_, focus_.Get());
}

ModalDialog::ModalDialog(Session& session, NodeRef page)
    : session_(session), page_(std::move(page)) {
  page_->Own().on_cancel = [this] { Close(); };
}

void ModalDialog::Run() {
  const Interruption interrupted(session_);
  {
    const ScopedValue active(session_.modal_dialog_active, true);
    ShowDialog(session_, *page_);
    gui::GetApplication().RunModal(loop_);
  }
  page_ = nullptr;
  interrupted.Resume();
}

}  // namespace vorq::screens
