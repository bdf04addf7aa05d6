#include "screens/kiv/boot_priority.h"

#include "engine/values.h"
#include "engine/variable_cache.h"
#include "gui/core/toolkit.h"
#include "gui/widgets/containers/drag_list_container.h"
#include "post/boot/boot_options.h"
#include "screens/kiv/kiv_layout.h"
#include "screens/kiv/widget_of.h"

namespace vorq::screens {
namespace {

using Id = KivId;

}  // namespace

KivBootPriority::KivBootPriority(PageItemNode& page, const post::OptionList& options)
    : page_(page),
      list_(page[Id::BootList], options, Id::BootEntry, BootOrderList::Hidden::LeftOut) {}

void KivBootPriority::BuildList(Session& session) { list_.Fill(session, post::CachedBootOrder()); }

void KivBootPriority::Stage() {
  if (const std::optional<Bytes> order = list_.TakeEditedOrder(post::CachedBootOrder())) {
    engine::Values::Get().cache.SetWholeVariable(engine::kVarIndexBootOrder, *order,
                                                 engine::ChangeNote::Noted);
  }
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
