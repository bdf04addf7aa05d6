#include "screens/pinny/pinny_editor.h"

#include "gui/core/application.h"
#include "gui/core/focus_manager.h"
#include "gui/core/toolkit.h"
#include "gui/core/view_listener.h"
#include "gui/widgets/item_button.h"
#include "post/post.h"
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
  explicit PinnyEditor(Session& owner) : session(owner), list(owner.Part<PinnyList>()) {}

  PageItemNode& operator[](Id id) const { return (*page)[id]; }

  Session& session;
  PinnyList& list;
  NodeRef page;
  bool tree_expanded = false;
};

void ShowNewItems(Session& session, PageItemNode& node) {
  ApplyLayoutTable(node);
  CreateItemWidgets(session, node);
  RefreshItemTree(session, node);
}

void FocusFirstIn(const PageItemNode& area) {
  if (CView* first = CView::FindNextFocusable(area.GetView()->GetFirstChild())) {
    gui::GetApplication().SetFocus(first);
  }
}

String PromptOf(engine::Engine& engine, const ControlRef& question) {
  return EngineItem(engine, ItemKind::Prompt, question).GetPrompt();
}

// ---- The favourites

void UpdatePinnyTab(Session& session) {
  if (const engine::PageRef tab = FindPageByFormId(session.engine(), kPinnyFormId)) {
    RebuildFormPage(session, *tab);
  }
}

void RemoveFavourite(PinnyEditor& editor, PageItemNode& item, const PinnyRecord& record) {
  if (!editor.list.RemovePinnyRecord(record)) return;
  const CView& view = *item.GetView();
  CView* neighbour =
      view.GetPrevSibling() != nullptr ? view.GetPrevSibling() : view.GetNextSibling();
  if (neighbour != nullptr) {
    gui::GetApplication().SetFocus(neighbour);
  } else {
    FocusFirstIn(editor[Id::TreeArea]);
  }
  RemoveChildItem(editor[Id::List], item);
  UpdatePinnyTab(editor.session);
}

void AppendFavourite(PinnyEditor& editor, const PinnyRecord& record) {
  const ControlRef question = FindPinnyQuestion(editor.session.engine(), record);
  if (!question) return;
  PageItemNode& item =
      AppendChildItem(editor[Id::List], Id::Favourite, gui::WidgetType::ItemButton);
  item.Own().value = [&editor, question] { return PromptOf(editor.session.engine(), question); };
  item.Own().on_activate = [&editor, &item, record, question](const gui::Value& parameter) {
    if (NumberOf(parameter) != gui::kAlternateActivation) {
      return RemoveFavourite(editor, item, record);
    }
    Session& session = editor.session;
    LeavePinnyEditor(session);
    ShowQuestion(session, question);
  };
  ShowNewItems(editor.session, item);
}

void RefillPinnyListItems(PinnyEditor& editor) {
  RemoveChildItems(editor[Id::List]);
  for (const PinnyRecord& record : editor.list.records()) AppendFavourite(editor, record);
}

void AddFavourite(PinnyEditor& editor, const PinnyRecord& record) {
  if (!editor.list.AddPinnyRecord(record)) return;
  AppendFavourite(editor, record);
  gui::FlushPendingListeners();
  // The list scrolls to its end by lending the focus to the last entry for a moment.
  editor[Id::List].GetView()->DeliverKey(KeyAction::Refresh);
  if (CView* focused = gui::GetFocusManager().GetCurrent()) focused->DeliverFocusGained();
  UpdatePinnyTab(editor.session);
}

void ChangeWholeList(PinnyEditor& editor, void (PinnyList::*change)()) {
  (editor.list.*change)();
  RefillPinnyListItems(editor);
  UpdatePinnyTab(editor.session);
}

// ---- The tree

void BindTreeItem(PinnyEditor& editor, OwnItem& item, const ControlRef& question) {
  item.value = [&editor, question] { return PromptOf(editor.session.engine(), question); };
  item.on_activate = [&editor, question](const gui::Value&) {
    AddFavourite(editor, PinnyRecordOf(editor.session.engine(), *question));
  };
  item.on_row_focus = [&editor, question](bool) {
    PageItemNode& help = editor[Id::QuestionHelp];
    SetItemText(help, EngineItem(editor.session.engine(), ItemKind::Help, question).GetHelp());
    RefreshItemTree(editor.session, help);
  };
}

void SetTreeExpanded(PinnyEditor& editor, bool expanded) {
  if (std::exchange(editor.tree_expanded, expanded) == expanded) return;
  ShowExpandToggle(editor.session, editor[Id::ExpandToggle], expanded);
}

// The button of the form whose tree is shown keeps the accent.
void FillPageButtons(PinnyEditor& editor, const engine::PageRecord& shown);

void ShowFormTree(PinnyEditor& editor, const engine::PageRecord& form) {
  PageItemNode& area = editor[Id::TreeArea];
  RemoveChildItems(area);
  PageItemNode& tree = AppendChildItem(area, Id::Tree, gui::WidgetType::VerticalListContainer);
  AddFormTreeItems(editor.session.engine(), tree, form,
                   [&editor](OwnItem& item, const ControlRef& question) {
                     BindTreeItem(editor, item, question);
                   });
  ShowNewItems(editor.session, tree);
  SetTreeExpanded(editor, false);
  FillPageButtons(editor, form);
  FocusFirstIn(area);
}

void FillPageButtons(PinnyEditor& editor, const engine::PageRecord& shown) {
  PageItemNode& list = editor[Id::PageList];
  RemoveChildItems(list);
  for (const engine::PageRef& form : ListTopLevelForms(editor.session)) {
    PageItemNode& button = AppendChildItem(list, Id::PageButton, gui::WidgetType::PushButton);
    button.Own().value = [form] { return GetPageTitle(*form); };
    button.Own().on_activate = [&editor, form](const gui::Value&) { ShowFormTree(editor, *form); };
    ApplyLayoutTable(button);
    if (form.get() == &shown) AddStyles(button, {{gui::AttrTag::ForegroundColor, theme::kAccent}});
  }
  CreateItemWidgets(editor.session, list);
  RefreshItemTree(editor.session, list);
}

void OnPinnyExpandToggle(PinnyEditor& editor) {
  const PageItemNode* tree = FindItemNode(*editor.page, Id::Tree);
  if (tree == nullptr) return;
  const bool expand = !editor.tree_expanded;
  tree->GetView()->BroadcastNotification(expand ? gui::NotifyCode::ExpandAll
                                                : gui::NotifyCode::CollapseAll);
  SetTreeExpanded(editor, expand);
  gui::FlushPendingListeners();
  FocusFirstIn(*tree);
}

void TurnTreePage(const PinnyEditor& editor, KeyAction direction) {
  const PageItemNode* tree = FindItemNode(*editor.page, Id::Tree);
  CView* node = tree != nullptr ? tree->GetView()->GetInnermostFocusProxy() : nullptr;
  if (node != nullptr) node->DeliverKey(direction);
}

void BindButtons(PinnyEditor& editor) {
  using Action = void (*)(PinnyEditor&);
  const auto bind = [&editor](Id id, Action action) {
    editor[id].Own().on_activate = [&editor, action](const gui::Value&) { action(editor); };
  };
  bind(Id::ExpandToggle, OnPinnyExpandToggle);
  bind(Id::PageUp, [](PinnyEditor& shown) { TurnTreePage(shown, KeyAction::PageUp); });
  bind(Id::PageDown, [](PinnyEditor& shown) { TurnTreePage(shown, KeyAction::PageDown); });
  bind(Id::RecoverDefault,
       [](PinnyEditor& shown) { ChangeWholeList(shown, &PinnyList::RecoverDefaultPinnyList); });
  bind(Id::DeleteAll,
       [](PinnyEditor& shown) { ChangeWholeList(shown, &PinnyList::DeleteAllPinnyRecords); });
  bind(Id::Exit, [](PinnyEditor& shown) { LeavePinnyEditor(shown.session); });
}

}  // namespace

void OpenPinnyEditor(Session& session) {
  PinnyEditor& editor = session.Part<PinnyEditor>();
  editor.page = BuildPinnyEditorPage();
  editor.tree_expanded = false;
  BindButtons(editor);
  ShowPage(session, *editor.page);
  RefillPinnyListItems(editor);
  const std::vector<engine::PageRef> forms = ListTopLevelForms(session);
  const engine::PageRef start = FindPageByFormId(session.engine(), kStartFormId);
  if (!forms.empty()) ShowFormTree(editor, start ? *start : *forms.front());
}

void BindPinnyButton(Session& session, OwnItem& button) {
  button.on_activate = [&session](const gui::Value&) { OpenPinnyEditor(session); };
  button.on_hover = HintOnHover(strings::kPinnyHint, HintAtEdge::LeaveOut);
}

PageItemNode* PinnyEditorPage(const Session& session) {
  const PinnyEditor* editor = session.parts().Find<PinnyEditor>();
  return editor != nullptr ? editor->page.Get() : nullptr;
}

void LeavePinnyEditor(Session& session) {
  ShowCurrentScreen(session);
  PinnyEditor& editor = session.Part<PinnyEditor>();
  editor.page = nullptr;
  editor.tree_expanded = false;
}

}  // namespace vorq::screens
