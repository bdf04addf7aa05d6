// The SIBoardItemControl variable, in which the board switches parts of the interface on and off.
#pragma once

#include <cstddef>

#include "uefi/variable.h"

namespace vorq {

struct BoardItemControl {
  static constexpr uefi::VariableKey kKey = {u"SIBoardItemControl",
                                             "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid};

  uint8_t reserved0;
  uint8_t boot_menu_in_setup;
  uint8_t reserved2[5];
  uint8_t show_post_hint;  // Under the logo: which keys enter setup.
  uint8_t reserved8;
  uint8_t hide_board_image;
  uint8_t reserved10[11];
  uint8_t mirror_disk_master_password;  // 1: the drive page gets a second copy of its flag.
  uint8_t reserved22[2];
  uint8_t offer_network_update;
  uint8_t reserved25[4];
};
static_assert(sizeof(BoardItemControl) == 29);
static_assert(offsetof(BoardItemControl, show_post_hint) == 7);
static_assert(offsetof(BoardItemControl, mirror_disk_master_password) == 21);
static_assert(offsetof(BoardItemControl, offer_network_update) == 24);

inline Result<BoardItemControl> ReadBoardItemControl() {
  return uefi::ReadVariableAs<BoardItemControl>(BoardItemControl::kKey);
}

}  // namespace vorq
