// A drag list of boot options, each with its name and the icon of its class.
#pragma once

#include <optional>

#include "base/scope.h"
#include "post/boot/option_list.h"
#include "screens/model/node.h"

namespace vorq::screens {

class BootOrderList : Pinned {
 public:
  enum class Hidden : uint8_t { LeftOut, Listed };

  // `entry` is the row of the page's layout that the options get. `options` outlives the list.
  BootOrderList(PageItemNode& list, const post::OptionList& options, ElementId entry,
                Hidden hidden);

  // Lists the options of `order`, and forgets a drag that was not taken.
  void Fill(Session& session, const post::OptionOrder& order);
  // `order` as the user has dragged it, once. Entries that are not listed keep their places.
  // Nothing without a drag, or when options have gone from the order since it was listed.
  std::optional<Bytes> TakeEditedOrder(const post::OptionOrder& order);

 private:
  void AppendEntry(const post::BootOptionEntry& option);

  PageItemNode& list_;
  const post::OptionList& options_;
  ElementId entry_;
  Hidden hidden_;
  gui::IdList listed_;
  std::optional<gui::IdList> edited_order_;
};

}  // namespace vorq::screens
