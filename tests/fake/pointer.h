// A pointer driver that the test moves and clicks.
#pragma once

#include "contracts/pointer_device.h"
#include "fake/service.h"

namespace vorq::fake {

class Pointer {
 public:
  Pointer();

  // While the runner has code running, each step is handled before these return.
  void MoveTo(int32_t x, int32_t y);
  void Press(PointerButtonCode button = PointerButtonCode::Left);
  void Lift() { Press(PointerButtonCode::None); }
  // Also turns the wheel by a notch.
  void Click(int32_t x, int32_t y, PointerButtonCode button = PointerButtonCode::Left);

  PointerDeviceProtocol& protocol() { return protocol_; }

  bool busy = false;
  size_t starts = 0;
  size_t stops = 0;
  size_t releases = 0;

  EFI_STATUS GetPosition(int32_t* x, int32_t* y, int32_t* z) const;
  EFI_STATUS GetButtons(PointerButtonCode* code) const;
  EFI_STATUS Start();
  EFI_STATUS Stop();
  EFI_STATUS Release();

 private:
  Bound<PointerDeviceProtocol, Pointer> protocol_{this};
  int32_t x_ = 0;
  int32_t y_ = 0;
  PointerButtonCode button_ = PointerButtonCode::None;
};

}  // namespace vorq::fake
