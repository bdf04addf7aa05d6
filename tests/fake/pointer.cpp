#include "fake/pointer.h"

#include "fake/firmware.h"
#include "fake/runner.h"

namespace vorq::fake {

Pointer::Pointer() {
  FAKE_BIND(protocol_, "Pointer", GetPosition, TPL_CALLBACK);
  FAKE_BIND(protocol_, "Pointer", GetButtons, TPL_CALLBACK);
  FAKE_BIND(protocol_, "Pointer", Start, TPL_CALLBACK);
  FAKE_BIND(protocol_, "Pointer", Stop, TPL_CALLBACK);
  FAKE_BIND_RELEASE(protocol_, "Pointer", Release, TPL_CALLBACK);
  const auto accept = [](auto...) { return EFI_SUCCESS; };
  protocol_.Refresh = accept;
  protocol_.SetRange = accept;
  protocol_.SetReportMode = accept;
  protocol_.SetCursorMode = accept;
  protocol_.EndTurn = accept;
  protocol_.IsBusy = [](auto) { return Firmware::Get().pointer().busy; };
}

void Pointer::MoveTo(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  Firmware::Get().runner().Deliver();
}

void Pointer::Press(PointerButtonCode button) {
  button_ = button;
  Firmware::Get().runner().Deliver();
}

void Pointer::Click(int32_t x, int32_t y, PointerButtonCode button) {
  MoveTo(x, y);
  Press(button);
  Lift();
}

EFI_STATUS Pointer::GetPosition(int32_t* x, int32_t* y, int32_t* z) const {
  *x = x_;
  *y = y_;
  *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::GetButtons(PointerButtonCode* code) const {
  *code = button_;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::Start() {
  ++starts;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::Stop() {
  ++stops;
  return EFI_SUCCESS;
}

EFI_STATUS Pointer::Release() {
  ++releases;
  return EFI_SUCCESS;
}

}  // namespace vorq::fake
