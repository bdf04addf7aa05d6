// Owns a form whose rows show boxes, asks once more before the boot, and logs every answer.
#include "contracts/key_code_input.h"
#include "contracts/post_manager.h"
#include "forms/box_forms.h"
#include "reference_board/common/form_owner.h"
#include "reference_board/common/log.h"
#include "reference_board/common/resident.h"
#include "uefi/event.h"

namespace vorq::board {
namespace {

namespace boxes = forms::box_forms;

const PostManagerProtocol& Manager() { return *uefi::FindProtocol<PostManagerProtocol>(); }

void Ask() {
  uint8_t answer = UINT8_MAX;
  Manager().ShowPostMessageBox(u"Self test", u"Run the long test?", PostBoxType::YesNo, &answer);
  Log(u"box answered %d", answer);
}

class BoxOwner : public FormOwner {
 public:
  EFI_STATUS Start() {
    const auto ask_in_text = [] {
      const uefi::ScopedTpl as_a_caller_would(TPL_APPLICATION);
      Ask();
    };
    before_boot_ =
        TRY(uefi::Event::Create(0, ask_in_text, TPL_CALLBACK, &EFI_EVENT_GROUP_READY_TO_BOOT));
    return Publish(boxes::kFormsetGuid, boxes::kPackageList);
  }

 private:
  Result<String> ExtractConfig(StringView /*request*/) override { return EFI_NOT_FOUND; }
  EFI_STATUS RouteConfig(StringView /*configuration*/) override { return EFI_NOT_FOUND; }

  Result<EFI_BROWSER_ACTION_REQUEST> OnChange(const Call& call) override {
    if (call.action == EFI_BROWSER_ACTION_CHANGED) {
      call.question == boxes::question::kAsk ? Ask() : Work();
    }
    return EFI_BROWSER_ACTION_REQUEST_NONE;
  }

  // The scene looks at each step, and then lets it go on with a key.
  static void Work() {
    void* box = nullptr;
    const auto request = [&box](PostProgressRequest what, uint64_t percent) {
      Manager().ShowPostProgressBox(what, u"Self test", u"Wait", nullptr, percent, &box, nullptr);
    };
    request(PostProgressRequest::Create, 0);
    for (const uint64_t percent : {5, 99}) {
      request(PostProgressRequest::Update, percent);
      Log(u"progress at %d", percent);
      static_cast<void>(PollUntilKey());
    }
    request(PostProgressRequest::Close, 0);
  }

  uefi::Event before_boot_;
};

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::StartResident<vorq::board::BoxOwner>();
}
