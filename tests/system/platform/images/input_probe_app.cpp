// Logs what the key-code input and the pointer interface deliver.

#include "contracts/key_code_input.h"
#include "contracts/pointer_device.h"
#include "reference_board/common/log.h"
#include "uefi/image_main.h"
#include "uefi/protocol.h"

namespace vorq {
namespace {

EFI_STATUS Probe() {
  KeyCodeInputProtocol* keys = TRY(OpenKeyCodeInput());
  auto* pointer = TRY(uefi::LocateProtocol<PointerDeviceProtocol>());
  pointer->Start(pointer);
  for (;;) {
    if (const Result<KeyCodeRecord> key = ReadFirstKeyOfBurst(*keys)) {
      board::Log(u"input: key %X %X %X", key->scan_code, key->character, key->shift_state);
    }
    if (Succeeded(pointer->Refresh(pointer))) {
      int32_t x = 0;
      int32_t y = 0;
      PointerButtonCode code = {};
      pointer->GetPosition(pointer, &x, &y, nullptr);
      pointer->GetButtons(pointer, &code);
      board::Log(u"input: pointer %d %d %d", x, y, code);
    }
  }
}

}  // namespace
}  // namespace vorq

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return vorq::Probe(); }
