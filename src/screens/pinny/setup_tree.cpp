#include "screens/pinny/setup_tree.h"

#include <algorithm>

#include "contracts/setup_variable.h"
#include "engine/engine.h"
#include "engine/forms/page_set.h"
#include "screens/pinny/pinny_layout.h"
#include "screens/rows/form_path.h"
#include "screens/rows/special_rows.h"
#include "screens/session/session.h"

namespace vorq::screens {
namespace {

using engine::ControlRecord;
using engine::PageRecord;

// The link to one of these can be a favourite, but none of its questions.
constexpr uint16_t kClosedForms[] = {0,
                                     kUnshownFormId,
                                     kDriveSecurityFormId,
                                     kBbsPrioritiesFormId,
                                     kDriverHealthFormId,
                                     kDeviceHealthFormId,
                                     10027,
                                     10028,
                                     10038,
                                     10081,
                                     10258};

bool CanBeFavourite(engine::Engine& engine, const ControlRecord& control) {
  return control.prompt_id != 0 && control.type != ControlType::Subtitle &&
         control.type != ControlType::Text && control.type != ControlType::None &&
         control.type != ControlType::Rule && !control.is_check() &&
         !IsSpecialControl(engine, control);
}

class TreeBuilder {
 public:
  TreeBuilder(engine::Engine& engine, const BindQuestion& bind) : engine_(engine), bind_(bind) {}

  void AddForm(PageItemNode& parent, const PageRecord& form) {
    path_.push_back(form.page_number);
    for (const engine::ControlRef& control : form.controls) {
      if (!CanBeFavourite(engine_, *control)) continue;
      PageItemNode& node =
          AppendChildItem(parent, PinnyId::QuestionNode, gui::WidgetType::TreeNodeContainer);
      bind_(node.Own(), control);
      if (const engine::PageRef sub_form = SubFormOf(*control)) AddForm(node, *sub_form);
      if (!node.children.empty()) node.id = PinnyId::FormNode;
    }
    path_.pop_back();
  }

 private:
  // Forms may link to each other, so one that is already on the path is not entered again.
  engine::PageRef SubFormOf(const ControlRecord& control) const {
    if (control.type != ControlType::Ref || !control.destination_page) return nullptr;
    if (std::ranges::count(path_, *control.destination_page) != 0) return nullptr;
    const engine::PageRef form =
        engine::GetPageRecord(engine_.page_set(), *control.destination_page);
    const bool open =
        form && form->hii_handle != nullptr && std::ranges::count(kClosedForms, form->form_id) == 0;
    return open ? form : nullptr;
  }

  engine::Engine& engine_;
  const BindQuestion& bind_;
  std::vector<engine::PageNumber> path_;
};

}  // namespace

void AddFormTreeItems(engine::Engine& engine, PageItemNode& tree, const PageRecord& form,
                      const BindQuestion& bind) {
  TreeBuilder(engine, bind).AddForm(tree, form);
}

std::vector<engine::PageRef> ListTopLevelForms(Session& session) {
  std::vector<engine::PageRef> forms;
  for (const engine::PageRef& page : engine::FormPages(session.engine())) {
    if (CanBeShown(session.post(), *page) && page->formset.formset_guid == kSetupFormsetGuid &&
        page->form_id != kPinnyFormId && !page->Has(kPageHidden) && !HasParentForm(*page)) {
      forms.push_back(page);
    }
  }
  return forms;
}

}  // namespace vorq::screens
