#include "screens/pinny/pinny_editor.h"

#include "gui/core/application.h"
#include "gui/core/focus_manager.h"
#include "gui/core/toolkit.h"
#include "gui/core/view_listener.h"
#include "gui/widgets/item_button.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_pages.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/hint.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_layout.h"
#include "screens/pinny/pinny_list.h"
#include "screens/pinny/setup_tree.h"
#include "screens/rows/engine_item.h"
#include "screens/rows/form_path.h"
#include "screens/session/session.h"
#include "screens/theme.h"
#include "strings/pinny.h"

namespace vorq::screens {
namespace {

using engine::ControlRef;
using gui::CView;
using Id = PinnyId;

// Built at each opening, so that it follows the language and the forms that came and went.
struct PinnyEditor {
  NodeRef page;
  bool tree_expanded = false;
};

PinnyEditor& Editor() { return SessionPart<PinnyEditor>(); }
PageItemNode& Part(Id id) { return (*Editor().page)[id]; }
PinnyList& List() { return SessionPart<PinnyList>(); }

void ShowNewItems(PageItemNode& node) {
  ApplyLayoutTable(node);
  CreateItemWidgets(node);
  RefreshItemTree(node);
}

void FocusFirstIn(const PageItemNode& area) {
  if (CView* first = CView::FindNextFocusable(area.GetView()->GetFirstChild())) {
    gui::GetApplication().SetFocus(first);
  }
}

String PromptOf(const ControlRef& question) {
  return EngineItem(ItemKind::Prompt, question).GetPrompt();
}

// ---- The favourites

void UpdatePinnyTab() {
  if (const engine::PageRef tab = FindPageByFormId(kPinnyFormId)) RebuildFormPage(*tab);
}

void RemoveFavourite(PageItemNode& item, const PinnyRecord& record) {
  if (!List().RemovePinnyRecord(record)) return;
  const CView& view = *item.GetView();
  CView* neighbour =
      view.GetPrevSibling() != nullptr ? view.GetPrevSibling() : view.GetNextSibling();
  if (neighbour != nullptr) {
    gui::GetApplication().SetFocus(neighbour);
  } else {
    FocusFirstIn(Part(Id::TreeArea));
  }
  RemoveChildItem(Part(Id::List), item);
  UpdatePinnyTab();
}

void AppendFavourite(const PinnyRecord& record) {
  const ControlRef question = FindPinnyQuestion(record);
  if (!question) return;
  PageItemNode& item = AppendChildItem(Part(Id::List), Id::Favourite, gui::WidgetType::ItemButton);
  item.Own().value = [question] { return PromptOf(question); };
  item.Own().on_activate = [&item, record, question](const gui::Value& parameter) {
    if (NumberOf(parameter) != gui::kAlternateActivation) return RemoveFavourite(item, record);
    LeavePinnyEditor();
    ShowQuestion(question);
  };
  ShowNewItems(item);
}

void RefillPinnyListItems() {
  RemoveChildItems(Part(Id::List));
  for (const PinnyRecord& record : List().records()) AppendFavourite(record);
}

void AddFavourite(const PinnyRecord& record) {
  if (!List().AddPinnyRecord(record)) return;
  AppendFavourite(record);
  gui::FlushPendingListeners();
  // The list scrolls to its end by lending the focus to the last entry for a moment.
  Part(Id::List).GetView()->DeliverKey(KeyAction::Refresh);
  if (CView* focused = gui::GetFocusManager().GetCurrent()) focused->DeliverFocusGained();
  UpdatePinnyTab();
}

void ChangeWholeList(void (PinnyList::*change)()) {
  (List().*change)();
  RefillPinnyListItems();
  UpdatePinnyTab();
}

// ---- The tree

void BindTreeItem(OwnItem& item, const ControlRef& question) {
  item.value = [question] { return PromptOf(question); };
  item.on_activate = [question](const gui::Value&) { AddFavourite(PinnyRecordOf(*question)); };
  item.on_row_focus = [question](bool) {
    PageItemNode& help = Part(Id::QuestionHelp);
    SetItemText(help, EngineItem(ItemKind::Help, question).GetHelp());
    RefreshItemTree(help);
  };
}

void SetTreeExpanded(bool expanded) {
  if (std::exchange(Editor().tree_expanded, expanded) == expanded) return;
  ShowExpandToggle(Part(Id::ExpandToggle), expanded);
}

// The button of the form whose tree is shown keeps the accent.
void FillPageButtons(const engine::PageRecord& shown);

void ShowFormTree(const engine::PageRecord& form) {
  PageItemNode& area = Part(Id::TreeArea);
  RemoveChildItems(area);
  PageItemNode& tree = AppendChildItem(area, Id::Tree, gui::WidgetType::VerticalListContainer);
  AddFormTreeItems(tree, form, BindTreeItem);
  ShowNewItems(tree);
  SetTreeExpanded(false);
  FillPageButtons(form);
  FocusFirstIn(area);
}

void FillPageButtons(const engine::PageRecord& shown) {
  PageItemNode& list = Part(Id::PageList);
  RemoveChildItems(list);
  for (const engine::PageRef& form : ListTopLevelForms()) {
    PageItemNode& button = AppendChildItem(list, Id::PageButton, gui::WidgetType::PushButton);
    button.Own().value = [form] { return GetPageTitle(*form); };
    button.Own().on_activate = [form](const gui::Value&) { ShowFormTree(*form); };
    ApplyLayoutTable(button);
    if (form.get() == &shown) AddStyles(button, {{gui::AttrTag::ForegroundColor, theme::kAccent}});
  }
  CreateItemWidgets(list);
  RefreshItemTree(list);
}

void OnPinnyExpandToggle() {
  const PageItemNode* tree = FindItemNode(*Editor().page, Id::Tree);
  if (tree == nullptr) return;
  const bool expand = !Editor().tree_expanded;
  tree->GetView()->BroadcastNotification(expand ? gui::NotifyCode::ExpandAll
                                                : gui::NotifyCode::CollapseAll);
  SetTreeExpanded(expand);
  gui::FlushPendingListeners();
  FocusFirstIn(*tree);
}

void TurnTreePage(KeyAction direction) {
  const PageItemNode* tree = FindItemNode(*Editor().page, Id::Tree);
  CView* node = tree != nullptr ? tree->GetView()->GetInnermostFocusProxy() : nullptr;
  if (node != nullptr) node->DeliverKey(direction);
}

void BindButtons() {
  const auto bind = [](Id id, void (*action)()) {
    Part(id).Own().on_activate = [action](const gui::Value&) { action(); };
  };
  bind(Id::ExpandToggle, OnPinnyExpandToggle);
  bind(Id::PageUp, [] { TurnTreePage(KeyAction::PageUp); });
  bind(Id::PageDown, [] { TurnTreePage(KeyAction::PageDown); });
  bind(Id::RecoverDefault, [] { ChangeWholeList(&PinnyList::RecoverDefaultPinnyList); });
  bind(Id::DeleteAll, [] { ChangeWholeList(&PinnyList::DeleteAllPinnyRecords); });
  bind(Id::Exit, LeavePinnyEditor);
}

}  // namespace

void OpenPinnyEditor() {
  Editor() = {.page = BuildPinnyEditorPage()};
  BindButtons();
  ShowPage(*Editor().page);
  RefillPinnyListItems();
  const std::vector<engine::PageRef> forms = ListTopLevelForms();
  const engine::PageRef start = FindPageByFormId(kStartFormId);
  if (!forms.empty()) ShowFormTree(start ? *start : *forms.front());
}

void BindPinnyButton(OwnItem& button) {
  button.on_activate = [](const gui::Value&) { OpenPinnyEditor(); };
  button.on_hover = HintOnHover(strings::kPinnyHint, HintAtEdge::LeaveOut);
}

PageItemNode* PinnyEditorPage() { return Editor().page.Get(); }

void LeavePinnyEditor() {
  ShowCurrentScreen();
  Editor() = {};
}

}  // namespace vorq::screens
