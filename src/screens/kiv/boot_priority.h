// The card on which the user drags the boot options into their order.
#pragma once

#include "base/scope.h"
#include "screens/board/boot_order_list.h"
#include "screens/model/node.h"

namespace vorq::screens {

class KivBootPriority : Pinned {
 public:
  // `options` outlives the card.
  KivBootPriority(PageItemNode& page, const post::OptionList& options);

  // Lists the visible options of the cached order, and forgets a drag that was not stored.
  void BuildList(Session& session);
  // Gives the dragged order to the cache, once, as an edit that is noted like a list row's; storage
  // is written by the save. Entries that are not listed keep their places.
  void Stage();
  // Gives the list the room of the tuning card, or gives it back.
  void SwitchAll();

 private:
  PageItemNode& page_;
  BootOrderList list_;
  bool expanded_ = false;
};

}  // namespace vorq::screens
