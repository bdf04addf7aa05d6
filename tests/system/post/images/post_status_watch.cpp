// Holds the boot sequence before the main flow for as long as the logo is shown.
#include "contracts/post_manager.h"
#include "reference_board/common/board_events.h"
#include "reference_board/common/log.h"
#include "reference_board/common/resident.h"
#include "uefi/event.h"
#include "uefi/firmware.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

class PostStatusWatch {
 public:
  EFI_STATUS Start() {
    watch_ = TRY(uefi::ProtocolWatch::Create(kBeforePostMain, Hold));
    return EFI_SUCCESS;
  }

 private:
  static void Hold() {
    const uefi::ScopedTpl let_timers_run(TPL_APPLICATION);
    const auto* manager = uefi::FindProtocol<PostManagerProtocol>();
    Log(u"POST status %d", static_cast<uint64_t>(manager->GetPostStatus()));
    while (manager->GetPostStatus() == PostStatus::QuietBootLogo) uefi::StallMilliseconds(1);
    Log(u"POST status %d", static_cast<uint64_t>(manager->GetPostStatus()));
  }

  uefi::ProtocolWatch watch_;
};

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::PostStatusWatch>();
}
