#include "gui/core/pointer_device.h"

#include "gui/core/keyboard_glue.h"

namespace vorq::gui {

CPointerDevice::CPointerDevice(PointerDeviceProtocol& protocol, gfx::Size screen)
    : protocol_(protocol) {
  protocol_.SetRange(&protocol_, 0, 0, screen.width, screen.height);
  protocol_.SetReportMode(&protocol_, PointerDeviceProtocol::kSetupReportMode);
  protocol_.SetCursorMode(&protocol_, PointerDeviceProtocol::kSetupCursorMode);
  ReadPosition();
  ReadButtons();
  last_state_ = state_;
}

CPointerDevice::~CPointerDevice() { protocol_.Release(&protocol_); }

// The driver's statuses say nothing useful. A reading that fails leaves the last values in place.
void CPointerDevice::ReadPosition() {
  int32_t z = 0;
  protocol_.Refresh(&protocol_);
  protocol_.GetPosition(&protocol_, &state_.position.x, &state_.position.y, &z);
}

void CPointerDevice::ReadButtons() { protocol_.GetButtons(&protocol_, &state_.button); }

std::optional<PointerState> CPointerDevice::GetState() {
  ReadPosition();
  if (RouteKeyboardPointer(state_.position.x, state_.position.y)) {
    state_.button = PointerButtonCode::None;
  } else {
    ReadButtons();
  }
  if (std::exchange(last_state_, state_) == state_) return std::nullopt;
  return state_;
}

void CPointerDevice::EndTurn() { protocol_.EndTurn(&protocol_); }

bool CPointerDevice::IsBusy() const { return protocol_.IsBusy(&protocol_); }

void CPointerDevice::Suspend() {
  protocol_.Stop(&protocol_);
  protocol_.Release(&protocol_);
}

void CPointerDevice::Resume() {
  protocol_.SetReportMode(&protocol_, PointerDeviceProtocol::kSetupReportMode);
  protocol_.Start(&protocol_);
}

}  // namespace vorq::gui
