/*
 * Builds the panels of the internet update from one frame and one layout table. Each public Show
 * function makes a Panel on the stack, adds the body and the buttons, and hands the node tree to
 * the session; the Panel object then goes, while PanelScreen keeps the tree. The real work happens
 * later, in the actions held by the buttons and by Escape, so whatever they refer to has to
 * outlive the panel. Showing the next panel releases the one before it.
 */
#include "update/internet/panels.h"

#include "gui/core/view.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/model/item_passes.h"
#include "screens/model/password_field.h"
#include "screens/model/show_page.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/net.h"

namespace vorq::update {
namespace {

using screens::At;
using screens::Box;
using screens::LayoutRow;
using screens::NodeRef;
using screens::OwnItem;
using screens::PageItemNode;
using screens::PageTableRow;
using screens::RefreshLevel;
using screens::Style;
namespace theme = screens::theme;
using enum gui::AttrTag;
using enum gui::WidgetType;

// The ids up to Rule are in every panel through kFrame; the later ones exist only where a panel
// adds them.
enum class Id {
  Root,
  Panel,
  Edge,
  Picture,
  Title,
  Text,
  Rule,
  Forward,
  Backward,
  // The rows and cells of the body, which are placed as they are added.
  Cell,
  FileField,
  FileName,
  Question,
  Downloading,
  Message,
};

constexpr int kLeft = 232;
constexpr int kWidth = 560;
constexpr int kBodyTop = 288;
// Four lines: the longest name that a request can carry, in the widest letters.
constexpr int kFileNameHeight = 104;
constexpr int kFileNameInset = 8;
// A title without a text below it gets this height: its middle, 188 + 28 = 216, then meets the
// middle of the picture, 192 + 24.
constexpr int kLoneTitleHeight = 56;
// Three choices end at 288 + 2 * 64 + 48 = 464. A fourth would end at 528 and run into the
// buttons, which start at 517.
constexpr int kChoicePitch = 64;
// The four rows of the fixed-address panel end at 288 + 3 * 48 + 36 = 468, above the buttons.
constexpr int kFieldPitch = 48;
constexpr int kFieldHeight = 36;
constexpr int kPromptWidth = 200;
constexpr int kOctetWidth = 78;
constexpr int kOctetPitch = 95;
constexpr uint8_t kHighestFirstOctet = 223;  // Above it are the multicast addresses.

constexpr PageTableRow kFrame[] = {
    {Id::Root, screens::kNoParent, SlidePageContainer},
    {Id::Panel, Id::Root, StateImage},
    {Id::Edge, Id::Root, StateImage},
    {Id::Picture, Id::Root, StateImage},
    {Id::Title, Id::Root, Label},
    {Id::Text, Id::Root, Label},
    {Id::Rule, Id::Root, StateImage},
};

constexpr Style kSoftText[] = {theme::kBodyText, {ForegroundColor, theme::kSoftText}};
constexpr Style kPrompt[] = {theme::kBodyText, theme::kMiddle};
constexpr Style kChoiceButton[] = {theme::kButton, {FontSize, theme::kFieldSize}};

// Covers the frame and the optional nodes alike: a row whose id is not in kFrame takes effect when
// Panel::Add creates that node.
constexpr LayoutRow kLayout[] = {
    {Id::Root, {theme::kPage}},
    {Id::Panel, {Box(192, 160, 640, 424), {BackgroundColor, theme::kPanel}}},
    {Id::Edge, {Box(192, 160, 640, 2), {BackgroundColor, theme::kAccent}}},
    {Id::Picture, {Box(kLeft, 192, 48, 48)}},
    {Id::Title, {Box(296, 188, 496, 32), theme::kTitleText, theme::kMiddle}},
    {Id::Text, {Box(296, 222, 496, 38), kSoftText}},
    {Id::Rule, {Box(kLeft, 264, kWidth, 1), {BackgroundColor, theme::kRule}}},
    {Id::Forward, {At(662, 517), theme::kButton}},
    {Id::Backward, {At(516, 517), theme::kButton}},
    {Id::FileField,
     {Box(kLeft, kBodyTop, kWidth, kFileNameHeight), {BackgroundColor, theme::kField}}},
    {Id::FileName,
     {Box(kLeft + kFileNameInset, kBodyTop, kWidth - 2 * kFileNameInset, kFileNameHeight),
      theme::kTitleText,
      theme::kCentred,
      {ForegroundColor, theme::kAccent}}},
    {Id::Question, {Box(kLeft, 400, kWidth, 56), theme::kBodyText, theme::kCentred}},
    {Id::Downloading, {Box(kLeft, 464, kWidth, 32), kSoftText, theme::kCentred}},
    {Id::Message, {Box(kLeft, kBodyTop, kWidth, 200), theme::kBodyText, {FontSize, 16}}},
};

// Keeps the tree of the showing panel after its builder has gone; null once ClosePanel has run.
struct PanelScreen {
  NodeRef page;
};

// Builds one panel: the frame, then the body from the top down, then the buttons.
class Panel {
 public:
  Panel(screens::Session& session, uint16_t picture, StringId title, StringId text)
      : session_(session), page_(BuildItemTree(kFrame, kLayout)) {
    (*page_)[Id::Picture].attributes.emplace_back(ImageId, picture);
    (*page_)[Id::Title].Own().text = title;
    (*page_)[Id::Text].Own().text = text;
    if (text == kNoString) Style(Height, kLoneTitleHeight).AppendTo((*page_)[Id::Title].attributes);
    // The setup's hot keys would leave the updater behind.
    page_->Own().on_key = [](gui::ItemReport&) { return true; };
  }

  PageItemNode& page() const { return *page_; }
  screens::Session& session() const { return session_; }

  PageItemNode& Add(Id id, gui::WidgetType type, StringId text = kNoString) const {
    PageItemNode& node = AppendChildItem(*page_, id, type, text);
    ApplyLayoutTable(node, kLayout);
    return node;
  }
  // All cells share one id, so a caller that needs a cell later has to keep the returned
  // reference.
  PageItemNode& AddCell(gui::WidgetType type, std::initializer_list<Style> styles,
                        StringId text = kNoString) const {
    PageItemNode& node = AppendChildItem(*page_, Id::Cell, type, text);
    node.attributes = BuildAttrList(styles);
    return node;
  }
  PageItemNode& AddButton(Id id, StringId text, PanelAction action) const {
    PageItemNode& button = Add(id, PushButton, text);
    button.Own().on_activate = [action = std::move(action)](const gui::Value&) { action(); };
    return button;
  }

  // `focus` must be a node of this panel, as its record is handed over together with the page.
  void Show(PageItemNode& focus, PanelAction on_escape) const {
    page_->Own().on_cancel = std::move(on_escape);
    SetCurrentScreen(session_, *page_, &focus.Record());
    screens::ShowCurrentScreen(session_);
    // Comes last, so the panel before this one is let go only when the new one is on the screen.
    session_.Part<PanelScreen>().page = page_;
  }

 private:
  screens::Session& session_;
  NodeRef page_;
};

// Shared by the marks, the choice buttons and Next, which all run after ShowChoicePanel has
// returned. `index` stays empty until the first press.
struct Selection {
  std::vector<Choice> choices;
  std::optional<size_t> index;
};

// Makes three nodes for a choice: a ring, a dot in the same box, and the button with the text. For
// index 2 the row starts at 288 + 2 * 64 = 416.
PageItemNode& AddChoice(const Panel& panel, const std::shared_ptr<Selection>& selection,
                        size_t index) {
  const int y = kBodyTop + static_cast<int>(index) * kChoicePitch;
  const Style mark = Box(kLeft + 12, y + 12, 24, 24);
  PageItemNode& ring = panel.AddCell(
      PushButton, {mark, {ImageId, pictures::kChoiceRing}, {ReportUnfocusable, true}});
  // Keeps the focus moving between the text buttons only; a press on the ring still works, through
  // the action copied to it below.
  ring.Own().focusable = false;
  panel.AddCell(StateImage, {mark, {ImageId, pictures::kChoiceDot}}).Own().state = [=] {
    return selection->index == index ? gui::WidgetState::Normal : gui::WidgetState::Hidden;
  };
  PageItemNode& button = panel.AddCell(PushButton, {kChoiceButton, Box(296, y, 496, 48)},
                                       selection->choices[index].text);
  button.Own().on_activate = [=, &page = panel.page(),
                              &session = panel.session()](const gui::Value&) {
    // The exchange stores the new index and yields the old one. With nothing selected, a press on
    // choice 1 yields empty and only selects; the next press on it yields 1 and acts. A press on
    // choice 2 instead yields 1 and moves the mark.
    if (std::exchange(selection->index, index) == index) return selection->choices[index].action();
    // Every node is marked, because the dot that disappears needs a new state as much as the one
    // that appears.
    ForEachNode(page, [](PageItemNode& node) { node.Mark(RefreshLevel::State); });
    RefreshItemTree(session, page);
  };
  ring.Own().on_activate = button.Own().on_activate;
  return button;
}

// Adds the prompt of a row of fields, and gives the row's position.
int AddPrompt(const Panel& panel, int row, StringId prompt) {
  const int y = kBodyTop + row * kFieldPitch;
  panel.AddCell(Label, {Box(kLeft, y, kPromptWidth, kFieldHeight), kPrompt}, prompt);
  return y;
}

// Gives a bare edit box, since the account and the password are bound to their texts in different
// ways. Its width, 3 * 95 + 78 = 363, equals that of a row of four octets.
PageItemNode& AddLoginField(const Panel& panel, int row, StringId prompt) {
  const int y = AddPrompt(panel, row, prompt);
  return panel.AddCell(
      EditBox,
      {Box(kLeft + kPromptWidth, y, 3 * kOctetPitch + kOctetWidth, kFieldHeight), theme::kEditBox});
}

// Binds the field to `text` itself, so a committed entry is stored at once and Back does not undo
// it.
PageItemNode& AddTextField(const Panel& panel, int row, StringId prompt, String& text) {
  PageItemNode& field = AddLoginField(panel, row, prompt);
  field.value_type = gui::ValueType::String;
  OwnItem& item = field.Own();
  item.descriptor = [] { return gui::TextDescriptor{.max_length = PppoeConfig::kLongestLogin}; };
  item.value = [&text] { return text; };
  item.on_activate = [&text](const gui::Value& typed) {
    if (const auto* entry = std::get_if<String>(&typed)) text = *entry;
  };
  return field;
}

PageItemNode& AddOctetField(const Panel& panel, int x, int y, uint8_t& octet, uint8_t highest) {
  PageItemNode& field = panel.AddCell(
      EditBox, {Box(x, y, kOctetWidth, kFieldHeight), theme::kEditBox, {AutoCommit, true}});
  field.value_type = gui::ValueType::I16;
  OwnItem& item = field.Own();
  item.descriptor = [highest] { return gui::NumberDescriptor{.maximum = highest, .step = 1}; };
  item.value = [&octet] { return uint64_t{octet}; };
  // Relies on the descriptor's maximum, which is at most 255: a 300 would be cut to 44 here.
  item.on_activate = [&octet](const gui::Value& number) { octet = screens::NumberOf(number); };
  return field;
}

// Gives the first of its fields.
PageItemNode& AddAddressFields(const Panel& panel, int row, StringId prompt,
                               net::Ipv4Address& address, uint8_t highest_first_octet) {
  const int y = AddPrompt(panel, row, prompt);
  int x = kLeft + kPromptWidth;
  PageItemNode& first = AddOctetField(panel, x, y, address.Addr.front(), highest_first_octet);
  // The fields stand at x = 432, 527, 622 and 717, with a dot in the 17 pixels between them. Each
  // field refers to its byte inside `address`, not to a copy.
  for (uint8_t& octet : std::span(address.Addr).subspan(1)) {
    const Style gap = Box(x + kOctetWidth, y, kOctetPitch - kOctetWidth, kFieldHeight);
    panel.AddCell(Label, {gap, kPrompt, theme::kCentred}, strings::kOctetDot);
    x += kOctetPitch;
    AddOctetField(panel, x, y, octet, UINT8_MAX);
  }
  return first;
}

// Sends Enter to each edit box that has a view, so that an entry still being typed reaches its
// variable before OK acts on it.
void CommitFields(PageItemNode& page) {
  ForEachNode(page, [](PageItemNode& node) {
    gui::CView* view = node.GetView();
    if (node.widget_type == EditBox && view != nullptr) view->DeliverKey(KeyAction::Enter);
  });
}

void ShowSettingsPanel(const Panel& panel, PageItemNode& first_field, PanelAction ok,
                       PanelAction back) {
  // The fields must be committed before `ok` runs, because `ok` connects with the values they
  // store.
  panel.AddButton(Id::Forward, strings::kNetworkOk, [&page = panel.page(), ok = std::move(ok)] {
    CommitFields(page);
    ok();
  });
  // The button takes a copy, as `back` is moved into the Escape action just below.
  panel.AddButton(Id::Backward, strings::kNetworkBack, back);
  panel.Show(first_field, std::move(back));
}

}  // namespace

void ShowChoicePanel(screens::Session& session, ChoicePanel design) {
  const Panel panel(session, pictures::kGlobe, design.title, design.text);
  const auto selection = std::make_shared<Selection>(std::move(design.choices), std::nullopt);
  // Needs at least one choice: the first is added without a check and receives the focus.
  PageItemNode& first = AddChoice(panel, selection, 0);
  for (size_t index = 1; index < selection->choices.size(); ++index) {
    AddChoice(panel, selection, index);
  }
  // Next does nothing while no choice is selected.
  panel.AddButton(Id::Forward, strings::kNetworkNext, [selection] {
    if (selection->index) selection->choices[*selection->index].action();
  });
  if (design.has_cancel_button)
    panel.AddButton(Id::Backward, strings::kNetworkCancel, design.cancel);
  // Escape gets the cancel action even in a panel that has no cancel button.
  panel.Show(first, std::move(design.cancel));
}

void ShowPppoePanel(screens::Session& session, PppoeLogin& login, PanelAction ok,
                    PanelAction back) {
  const Panel panel(session, pictures::kGlobe, strings::kPppoeTitle, strings::kEnterPppoeLogin);
  PageItemNode& account = AddTextField(panel, 0, strings::kPppoeAccount, login.account);
  // Edits `typed_password`, so `password` stays as it was until OK. The filter lets every
  // character through; the connect action checks the login later.
  screens::BindPasswordField(AddLoginField(panel, 1, strings::kPppoePassword), login.typed_password,
                             PppoeConfig::kLongestLogin, [](char16_t) { return true; });
  login.typed_password = login.password;  // Into the room that was made, so nothing moves.
  ShowSettingsPanel(
      panel, account,
      [&login, ok = std::move(ok)] {
        // Must come before `ok`, which reads the login's `password`. CommitFields has already
        // brought the last typed characters into `typed_password`.
        login.TakeTyped();
        ok();
      },
      [&login, back = std::move(back)] {
        login.ForgetTyped();
        back();
      });
}

// Unlike the login panel it has no second copy for typing: committed octets go straight into
// `link` and stay there after Back.
void ShowFixedIpPanel(screens::Session& session, net::FixedIpLink& link, PanelAction ok,
                      PanelAction back) {
  const Panel panel(session, pictures::kGlobe, strings::kFixedIpTitle, strings::kEnterAddresses);
  PageItemNode& first =
      AddAddressFields(panel, 0, strings::kIpAddress, link.address, kHighestFirstOctet);
  // A mask usually begins with 255, so the limit of 223 for the first octet of an address cannot
  // apply.
  AddAddressFields(panel, 1, strings::kSubnetMask, link.subnet_mask, UINT8_MAX);
  AddAddressFields(panel, 2, strings::kDefaultGateway, link.gateway, kHighestFirstOctet);
  AddAddressFields(panel, 3, strings::kPrimaryDnsServer, link.primary_dns, kHighestFirstOctet);
  ShowSettingsPanel(panel, first, std::move(ok), std::move(back));
}

void ShowLatestBiosPanel(screens::Session& session, String file_name, PanelAction download,
                         PanelAction cancel) {
  const Panel panel(session, pictures::kDownload, strings::kLatestBiosNote,
                    strings::kLatestBiosFile);
  panel.Add(Id::FileField, StateImage);
  SetItemText(panel.Add(Id::FileName, Label), std::move(file_name));
  panel.Add(Id::Question, Label, strings::kAskDownload);
  PageItemNode& notice = panel.Add(Id::Downloading, Label);
  PageItemNode& ok = panel.AddButton(Id::Forward, strings::kDownloadOk,
                                     [&session, &notice, download = std::move(download)] {
                                       // The label was added blank. Its text has to reach the
                                       // widget first, because `download` runs to its end inside
                                       // this action.
                                       notice.Own().text = strings::kDownloading;
                                       FillItemWidget(session, notice);
                                       download();
                                     });
  panel.AddButton(Id::Backward, strings::kNetworkCancel, cancel);
  panel.Show(ok, std::move(cancel));
}

void ShowMessagePanel(screens::Session& session, uint16_t picture, StringId title, StringId text,
                      PanelAction ok) {
  const Panel panel(session, picture, title, kNoString);
  panel.Add(Id::Message, Label, text);
  // One action serves both the button and Escape. It is copied for each, since C++ does not fix
  // the order in which the two arguments are made and a move could empty the other.
  panel.Show(panel.AddButton(Id::Forward, strings::kNetworkOk, ok), ok);
}

// Calling it again changes nothing, as the pointer is then already null.
void ClosePanel(screens::Session& session) { session.Part<PanelScreen>().page = nullptr; }

}  // namespace vorq::update
