#pragma once

#include <span>

#include "contracts/post_manager.h"

namespace vorq::post {

struct TextScreen;

// A popup menu. An item with a callback runs it and keeps the menu open; the callback may change
// the items or open another menu. An item without one ends the menu with EFI_SUCCESS. An abort key
// ends it with EFI_ABORTED, as does Escape when no item is an abort key. `selection` follows the
// highlighted item throughout.
EFI_STATUS ShowTextMenu(TextScreen& screen, EFI_HII_HANDLE strings, uint16_t title_id,
                        uint16_t legend_id, std::span<PostMenuItem> items, uint16_t& selection);

}  // namespace vorq::post
