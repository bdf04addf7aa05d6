#include "engine/forms/form_graph.h"

#include <map>

#include "engine/ifr/readers.h"

namespace vorq::engine {
namespace {

constexpr size_t kFirstForm = 0;

bool LeadsIntoCycle(std::span<const ParsedForm> forms, size_t start) {
  std::optional<size_t> form = start;
  for (size_t steps = 0; form && steps < forms.size(); ++steps) form = forms[*form].parent;
  return form.has_value();
}

}  // namespace

void BuildFormGraph(std::span<ParsedForm> forms) {
  std::map<uint16_t, size_t> positions;
  for (size_t form = 0; form < forms.size(); ++form) {
    positions[forms[form].page.form_id] = form;
    if (form != kFirstForm) forms[form].parent = kFirstForm;
  }

  // A cycle is broken at the form that the formset mentions first, which is the way into it.
  std::vector<size_t> mentions;
  for (size_t form = 0; form < forms.size(); ++form) {
    mentions.push_back(form);
    for (const ControlRef& control : forms[form].page.controls) {
      if (control->type != ControlType::Ref) continue;
      const auto found = positions.find(GetIfrRefFormId(control->question));
      if (found == positions.end()) continue;
      const size_t target = found->second;
      if (target == kFirstForm || target == form) continue;
      forms[target].parent = form;
      mentions.push_back(target);
    }
  }
  for (const size_t form : mentions) {
    if (LeadsIntoCycle(forms, form)) forms[form].parent = kFirstForm;
  }
}

}  // namespace vorq::engine
