#include "screens/kiv/boot_priority.h"

#include <algorithm>

#include "engine/variable_cache.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/containers/drag_list_container.h"
#include "post/boot/boot_options.h"
#include "screens/board/boot_class.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/widget_of.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"

namespace vorq::screens {
namespace {

using Id = KivId;

void AppendEntry(PageItemNode& list, const post::BootOptionEntry& option) {
  PageItemNode& entry = AppendChildItem(list, Id::BootEntry, gui::WidgetType::PushButton);
  entry.Own().value = [name = post::GetBootOptionDisplayName(option)] { return name; };
  ApplyLayoutTable(entry);
  AddStyles(entry, {{gui::AttrTag::IconId, BootClassIcon(ClassifyBootOption(option.path))}});
}

}  // namespace

KivBootPriority::KivBootPriority(PageItemNode& page) : page_(page) {
  OwnItem& list = page[Id::BootList].Own();
  list.value = [this] { return listed_; };
  list.on_activate = [this](const gui::Value& order) {
    if (const auto* numbers = std::get_if<gui::IdList>(&order)) edited_order_ = *numbers;
  };
}

void KivBootPriority::BuildList() {
  PageItemNode& list = page_[Id::BootList];
  RemoveChildItems(list);
  listed_.clear();
  edited_order_.reset();
  for (const uint16_t number : post::CachedBootOrder()) {
    const post::BootOptionEntry* option = post::FindBootOption(number);
    if (option == nullptr || option->hidden()) continue;
    listed_.push_back(number);
    AppendEntry(list, *option);
  }
  if (!list.widget) return;
  CreateItemWidgets(list);
  WidgetAs<gui::CDragListContainer>(list)->ResetLayout();
}

void KivBootPriority::Store() {
  const std::optional<gui::IdList> edited = std::exchange(edited_order_, std::nullopt);
  if (!edited) return;
  const post::OptionOrder cached = post::CachedBootOrder();
  post::OptionOrder order = cached;
  auto next = edited->begin();
  for (uint16_t& number : order) {
    if (next != edited->end() && std::ranges::count(*edited, number) != 0) number = *next++;
  }
  // Options may have come or gone since the list was built.
  if (next != edited->end() || !std::ranges::is_permutation(order, cached)) return;
  const ByteView bytes(reinterpret_cast<const uint8_t*>(order.data()),
                       order.size() * sizeof(uint16_t));
  engine::ReplaceCachedVariable(engine::kVarIndexBootOrder, bytes);
}

void KivBootPriority::SwitchAll() {
  expanded_ = !expanded_;
  page_[Id::TuningCard].GetView()->SetVisible(!expanded_);
  gui::CView& card = *page_[Id::BootCard].GetView();
  card.SetY(gui::ScaledY(kKivCardsTop + (expanded_ ? 0 : kBootCardOffset)));
  card.SetHeight(gui::ScaledY(kBootCardHeight + (expanded_ ? kBootCardOffset : 0)));
  auto& list = *WidgetAs<gui::CDragListContainer>(page_[Id::BootList]);
  list.GetView().SetHeight(gui::ScaledY(kBootListHeight + (expanded_ ? kTuningCardHeight : 0)));
  list.ResetLayout();
}

}  // namespace vorq::screens
