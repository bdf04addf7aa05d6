// The drives on the board's SATA ports.
#pragma once

#include <string>
#include <vector>

#include "contracts/hdd_security.h"

namespace vorq::board {

struct SataDrive {
  EFI_HANDLE handle;
  uint16_t port;
  bool is_optical;
  AtaIdentifyData identify;

  std::string Model() const;
};

std::vector<SataDrive> ListSataDrives();

}  // namespace vorq::board
