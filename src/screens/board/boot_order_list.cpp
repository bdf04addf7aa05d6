#include "screens/board/boot_order_list.h"

#include <algorithm>

#include "gui/widgets/containers/drag_list_container.h"
#include "post/boot/boot_options.h"
#include "screens/board/boot_class.h"
#include "screens/model/item_passes.h"
#include "screens/model/restyle.h"

namespace vorq::screens {

BootOrderList::BootOrderList(PageItemNode& list, const post::OptionList& options, ElementId entry,
                             Hidden hidden)
    : list_(list), options_(options), entry_(entry), hidden_(hidden) {
  list.Own().value = [this] { return listed_; };
  list.Own().on_activate = [this](const gui::Value& order) {
    if (const auto* numbers = std::get_if<gui::IdList>(&order)) edited_order_ = *numbers;
  };
}

void BootOrderList::AppendEntry(const post::BootOptionEntry& option) {
  PageItemNode& entry = AppendChildItem(list_, entry_, gui::WidgetType::PushButton);
  entry.Own().value = [name = post::GetBootOptionDisplayName(option)] { return name; };
  ApplyLayoutTable(entry);
  AddStyles(entry, {{gui::AttrTag::IconId, BootClassIcon(ClassifyBootOption(option.path))}});
}

void BootOrderList::Fill(Session& session, const post::OptionOrder& order) {
  RemoveChildItems(list_);
  listed_.clear();
  edited_order_.reset();
  for (const uint16_t number : order) {
    const post::BootOptionEntry* option = options_.Find(number);
    if (option == nullptr || (option->hidden() && hidden_ == Hidden::LeftOut)) continue;
    listed_.push_back(number);
    AppendEntry(*option);
  }
  if (!list_.widget) return;
  CreateItemWidgets(session, list_);
  static_cast<gui::CDragListContainer&>(*list_.widget).ResetLayout();
}

std::optional<Bytes> BootOrderList::TakeEditedOrder(const post::OptionOrder& order) {
  const std::optional<gui::IdList> edited = std::exchange(edited_order_, std::nullopt);
  if (!edited) return std::nullopt;
  post::OptionOrder result = order;
  auto next = edited->begin();
  for (uint16_t& number : result) {
    if (next != edited->end() && std::ranges::count(*edited, number) != 0) number = *next++;
  }
  if (next != edited->end() || !std::ranges::is_permutation(result, order)) return std::nullopt;
  return ToVector(
      ByteView(reinterpret_cast<const uint8_t*>(result.data()), result.size() * sizeof(uint16_t)));
}

}  // namespace vorq::screens
