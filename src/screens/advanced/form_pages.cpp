#include "screens/advanced/form_pages.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "gui/core/view_listener.h"
#include "gui/widgets/containers/page_container.h"
#include "screens/advanced/advanced_page.h"
#include "screens/advanced/form_layout.h"
#include "screens/advanced/menu_tabs.h"
#include "screens/dialogs/confirm_dialog.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/model/item_passes.h"
#include "screens/model/show_page.h"
#include "screens/pinny/pinny_tab.h"
#include "screens/rows/control_rows.h"
#include "screens/rows/form_path.h"
#include "screens/rows/special_rows.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::PageNumber;
using engine::PageRecord;
using enum gui::WidgetType;

// Names a row in a way that outlasts the rebuilding of a list.
struct RowPlace {
  engine::ControlRef source;
  size_t entry = 0;  // Among the rows of that control.
};

struct FormPage {
  engine::PageRef page;
  NodeRef node;
  RowPlace focus{};
};

struct FormPageSet {
  explicit FormPageSet(Session& owner) : session(owner) {}

  Session& session;
  std::vector<FormPage> built;
  WeakPtr<gui::CView> fading;  // What is left of the previous form.
  std::optional<size_t> favourites_depth;
};

template <typename Predicate>
FormPage* FindForm(FormPageSet& forms, Predicate matches) {
  std::vector<FormPage>& built = forms.built;
  const auto found = std::find_if(built.begin(), built.end(), matches);
  return found != built.end() ? &*found : nullptr;
}

FormPage* FindFormOfPage(FormPageSet& forms, PageNumber number) {
  return FindForm(forms,
                  [number](const FormPage& form) { return form.page->page_number == number; });
}

FormPage* ShownForm(FormPageSet& forms) {
  const PageItemNode* shown = forms.session.current_form_page_node.Get();
  return FindForm(forms, [shown](const FormPage& form) { return form.node == shown; });
}

// ---- Building

// A form can get its parent after it has been built, so every form has the row.
void AddFormPathItems(FormPageSet& forms, PageItemNode& body, const engine::PageRef& page) {
  PageItemNode& row = AppendChildItem(body, FormPathPart::Row, FlowContainer);
  AppendChildItem(row, FormPathPart::Icon, StateImage);
  OwnItem& button = AppendChildItem(row, FormPathPart::Button, PushButton).Own();
  button.value = [&forms, page] {
    return FormPathText(forms.session.engine(), page->page_number, forms.favourites_depth);
  };
  button.on_activate = [&forms](const gui::Value&) { LeaveFormPage(forms.session); };
  row.Own().state = button.state = [&forms, page] {
    const bool has_way_back = HasParentForm(*page) || forms.favourites_depth.value_or(0) != 0;
    return has_way_back ? gui::WidgetState::Normal : gui::WidgetState::Hidden;
  };
}

void BuildFormPage(FormPageSet& forms, const engine::PageRef& page) {
  const auto node = MakeRef<PageItemNode>(RowRole::FormPage, PageContainer);
  PageItemNode& body = AppendChildItem(*node, RowRole::FormBody, VerticalListContainer);
  AddFormPathItems(forms, body, page);
  BuildFormRows(forms.session, body, *page);
  if (page == FindPageByFormId(forms.session.engine(), kPinnyFormId)) {
    BuildPinnyTabContent(forms.session, body);
  }
  LayOutFormPage(*node, page->form_id);
  forms.built.push_back({page, node});
}

// ---- The focus

const EngineItem* ControlOfRow(const PageItemNode& row) { return row.Record().AsEngineItem(); }

RowPlace PlaceOf(const EngineItem& item) {
  RowPlace place{item.source};
  if (!item.node || item.node->parent == nullptr) return place;
  for (const NodeRef& row : item.node->parent->children) {
    const EngineItem* other = ControlOfRow(*row);
    if (other == &item) break;
    if (other != nullptr && other->source == item.source) ++place.entry;
  }
  return place;
}

gui::CView* FirstFocusableIn(const PageItemNode& node) {
  const gui::CView* view = node.GetView();
  if (view == nullptr || !view->IsVisible()) return nullptr;
  return gui::CView::FindNextFocusable(view->GetFirstChild());
}

gui::CView* FindRowOfQuestion(PageItemNode& form_page, RowPlace place) {
  for (const NodeRef& row : form_page[RowRole::FormBody].children) {
    const EngineItem* item = ControlOfRow(*row);
    if (item != nullptr && item->source == place.source && place.entry-- == 0) {
      return FirstFocusableIn(*row);
    }
  }
  return nullptr;
}

void FocusForm(Session& session, PageItemNode& form_page, const RowPlace& place) {
  gui::CView* target = FindRowOfQuestion(form_page, place);
  if (target == nullptr) target = FirstFocusableIn(form_page);
  const gui::CWidget* widget = gui::WidgetOf(target);
  if (widget == nullptr) return;
  session.current_record = static_cast<ItemRecord*>(widget->GetItem());
  if (!IsCurrentPage(session, AdvancedModePage(session))) return;

  const WeakPtr<gui::CView> focused(target);
  gui::GetApplication().SetFocus(target);
  gui::FlushPendingListeners();  // Only then have the rows their heights.
  if (!focused) return;
  // The list scrolls to the view that is named here, which is the whole row.
  gui::CView* row = focused->GetParent();
  while (row->GetHandler() == nullptr) row = row->GetParent();
  gui::GetFocusManager().SetLastFocusedView(row);
  row->PostNotification(gui::NotifyCode::ScrollToFocus);
}

// ---- Changing the form

gui::CPageContainer* ContainerOf(const PageItemNode& form_page) {
  return static_cast<gui::CPageContainer*>(form_page.widget.Get());
}

void StopFormPageAnimations(FormPageSet& forms) {
  if (gui::CView* fading = std::exchange(forms.fading, nullptr).Get()) {
    fading->GetParent()->RemoveChild(*fading);
  }
}

void TakeDownShownForm(FormPageSet& forms, FormChange change) {
  StopFormPageAnimations(forms);
  const NodeRef shown = std::exchange(forms.session.current_form_page_node, nullptr).Lock();
  if (!shown || shown->parent == nullptr) return;
  gui::CPageContainer* container = ContainerOf(*shown);
  if (change == FormChange::Animated && container != nullptr) {
    // The widgets outlive their nodes' interest in them until the next change.
    ForgetItemWidgets(*shown);
    forms.fading = &container->GetView();
    container->GetView().SetEnabled(false);
    container->SetFadeOut(true);
    container->StartTransition();
  }
  RemoveChildItem(*shown->parent, *shown);
}

void HangInFormArea(Session& session, const NodeRef& node, const PageRecord& page) {
  session.current_form_page_node = node.Get();
  session.current_form_id = page.form_id;
  session.engine().ShowingPage(page.page_number);
  RefreshSpecialControlRows(session, *node, page);
  LayOutFormPage(*node, page.form_id);
  AppendChildItem((*AdvancedModePage(session))[AdvancedId::FormArea], node);
  CreateItemWidgets(session, *node);
  RefreshItemTree(session, *node);
}

}  // namespace

void BuildFormPages(Session& session, size_t first, size_t end) {
  FormPageSet& forms = session.Part<FormPageSet>();
  for (size_t number = first; number < end; ++number) {
    const engine::PageRef page = engine::GetPageRecord(session.engine().page_set(), number);
    if (page && CanBeShown(session.post(), *page) &&
        FindFormOfPage(forms, page->page_number) == nullptr) {
      BuildFormPage(forms, page);
    }
  }
}

void RemoveFormPage(Session& session, const PageRecord& page) {
  FormPageSet& forms = session.Part<FormPageSet>();
  const FormPage* form = FindFormOfPage(forms, page.page_number);
  if (form == nullptr) return;
  if (form == ShownForm(forms)) TakeDownShownForm(forms, FormChange::AtOnce);
  std::erase_if(forms.built, [&page](const FormPage& each) {
    return each.page->page_number == page.page_number;
  });
}

void RebuildFormPage(Session& session, const PageRecord& page) {
  FormPageSet& forms = session.Part<FormPageSet>();
  const FormPage* form = FindFormOfPage(forms, page.page_number);
  const bool shown = form != nullptr && form == ShownForm(forms);
  RemoveFormPage(session, page);
  if (shown) PresentFormPage(session, page.page_number, FormChange::AtOnce);
}

PageItemNode* FindFormPageNode(Session& session, PageNumber page) {
  const FormPage* form = FindFormOfPage(session.Part<FormPageSet>(), page);
  return form != nullptr ? form->node.Get() : nullptr;
}

PageItemNode* FindFormPageNodeById(Session& session, uint16_t form_id) {
  const FormPage* form = FindForm(session.Part<FormPageSet>(), [form_id](const FormPage& each) {
    return each.page->form_id == form_id;
  });
  return form != nullptr ? form->node.Get() : nullptr;
}

void PresentFormPage(Session& session, PageNumber page, FormChange change) {
  if (AdvancedModePage(session) == nullptr) return;
  FormPageSet& forms = session.Part<FormPageSet>();
  BuildFormPages(session, page, page + 1U);
  if (FindFormOfPage(forms, page) == nullptr) return;
  // The tab takes the focus, which commits an entry while its form is still the current one.
  MarkActiveMenuTab(session, page);
  const FormPage* found = FindFormOfPage(forms, page);
  if (found == nullptr) return;
  const FormPage form = *found;  // Owners are called below, and may change what is built.
  if (found == ShownForm(forms)) change = FormChange::AtOnce;

  TakeDownShownForm(forms, change);
  HangInFormArea(forms.session, form.node, *form.page);
  FocusForm(forms.session, *form.node, form.focus);
  gui::CPageContainer* container = ContainerOf(*form.node);
  if (change == FormChange::Animated && container != nullptr) container->StartTransition();
}

void ShowFormPage(Session& session, PageNumber page) {
  std::optional<size_t>& depth = Favourites(session);
  if (depth && page != session.engine().current_page_number) ++*depth;
  PresentFormPage(session, page, FormChange::AtOnce);
}

void ShowQuestion(Session& session, const engine::ControlRef& question) {
  BuildFormPages(session, question->page_number, question->page_number + 1U);
  FormPage* form = FindFormOfPage(session.Part<FormPageSet>(), question->page_number);
  if (form == nullptr) return;
  form->focus = {question};
  Favourites(session).reset();
  PresentFormPage(session, question->page_number, FormChange::AtOnce);
}

void LeaveFormPage(Session& session) {
  std::optional<size_t>& depth = Favourites(session);
  if (depth == 1U) return SelectMenuTab(session, kPinnyFormId);
  engine::Engine& engine = session.engine();
  const engine::PageRef page = engine::GetPageRecord(engine.page_set(), engine.current_page_number);
  if (!page || !HasParentForm(*page)) return ConfirmExitWithoutSaving(session);
  if (depth > 0U) --*depth;
  PresentFormPage(session, page->parent_page, FormChange::AtOnce);
}

std::optional<size_t>& Favourites(Session& session) {
  return session.Part<FormPageSet>().favourites_depth;
}

void ShowControlRowHelp(Session& session, const EngineItem& row, bool focused) {
  PageItemNode* page = AdvancedModePage(session);
  if (page == nullptr) return;
  if (FormPage* form = ShownForm(session.Part<FormPageSet>()); focused && form != nullptr)
    form->focus = PlaceOf(row);
  PageItemNode& help = (*page)[AdvancedId::HelpText];
  SetItemText(help, focused ? row.GetHelp() : String());
  RefreshItemTree(session, help);
}

}  // namespace vorq::screens
