#include "update/net/time_random.h"

#include "uefi/firmware.h"

namespace vorq::net {

uint32_t GetTimeRandom() {
  const EFI_TIME time = uefi::GetTime().ValueOr({});
  const uint32_t fields =
      ~uint32_t{time.Hour} << 24 | time.Day << 16 | time.Minute << 8 | time.Second;
  return fields ^ (time.Year << 7) ^ time.Nanosecond;
}

}  // namespace vorq::net
