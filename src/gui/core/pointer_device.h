#pragma once

#include <optional>

#include "base/scope.h"
#include "contracts/pointer_device.h"
#include "gfx/geometry.h"

namespace vorq::gui {

struct PointerState {
  gfx::Point position;
  PointerButtonCode button = PointerButtonCode::None;

  friend bool operator==(const PointerState&, const PointerState&) = default;
};

// The firmware's pointer, in use for as long as this object lives.
class CPointerDevice : Pinned {
 public:
  CPointerDevice(PointerDeviceProtocol& protocol, gfx::Size screen);
  ~CPointerDevice();

  PointerDeviceProtocol& GetProtocol() const { return protocol_; }

  // Nothing when the state is the same as last time. Over the on-screen keyboard the buttons are
  // the keyboard's, and none is reported.
  std::optional<PointerState> GetState();
  void EndTurn();
  // True asks periodic refreshes to skip this tick.
  bool IsBusy() const;

  // Around a boot attempt.
  void Suspend();
  void Resume();

 private:
  void ReadPosition();
  void ReadButtons();

  PointerDeviceProtocol& protocol_;
  PointerState state_;  // The driver writes here, and may keep the address.
  PointerState last_state_;
};

}  // namespace vorq::gui
