// Shows one box of each kind while the main flow waits, and logs what each call returns.
#include <iterator>

#include "contracts/boot_platform.h"
#include "contracts/post_manager.h"
#include "reference_board/common/log.h"
#include "tests/system/harness/run_at_signal.h"
#include "uefi/abi/console.h"
#include "uefi/abi/hii.h"
#include "uefi/event.h"
#include "uefi/protocol.h"

namespace vorq::board {
namespace {

// The boxes take their texts by id from the setup driver's own strings.
auto* const kSetupStrings = reinterpret_cast<EFI_HII_HANDLE>(UINTPTR_MAX);
constexpr uint16_t kEnabled = 5;
constexpr uint16_t kDisabled = 6;
constexpr uint16_t kOk = 0x38;
constexpr uint16_t kCancel = 0x39;
constexpr uint16_t kYes = 0x3A;

void AskYesOrNo(const PostManagerProtocol& manager) {
  uint8_t answer = 0xFF;
  const EFI_STATUS status = manager.ShowPostMessageBox(
      u"Memory changed", u"Keep the new memory settings?", PostBoxType::YesNo, &answer);
  Log(u"message box: %r, %d", status, answer);
}

void ShowProgressUntilEscape(const PostManagerProtocol& manager) {
  void* box = nullptr;
  PostKeyResult key = {};
  const auto request = [&](PostProgressRequest what, const char16_t* message) {
    manager.ShowPostProgressBox(what, u"Testing", message, u" Esc: stop ", 50, &box, &key);
  };
  request(PostProgressRequest::Create, u"The memory is being checked. Please wait.");
  while (key.scan_code != SCAN_ESC) request(PostProgressRequest::Update, nullptr);
  request(PostProgressRequest::Close, nullptr);
}

void AskForDigits(const PostManagerProtocol& manager, std::span<char16_t> text) {
  PostTextEntryField field = {kEnabled, static_cast<uint8_t>(text.size() - 1),
                              PostCharacterClass::Digits, 0, text.data()};
  const EFI_STATUS status = manager.ShowPostTextEntryBox(kSetupStrings, kYes, &field, 1, nullptr);
  Log(u"entry box: %r, %s", status, text.data());
}

void OfferMenu(const PostManagerProtocol& manager) {
  PostMenuItem items[] = {{kEnabled},
                          {.string_id = kDisabled, .state = PostMenuItemState::Disabled},
                          {PostMenuItem::kSeparatorStringId},
                          {kCancel}};
  uint16_t selection = 0;
  const EFI_STATUS status =
      manager.ShowPostMenu(nullptr, kYes, kOk, items, std::size(items), &selection);
  Log(u"menu: %r, %d", status, selection);
}

void ShowBoxes() {
  const uefi::ScopedTpl as_a_caller_would(TPL_APPLICATION);
  const PostManagerProtocol& manager = *uefi::FindProtocol<PostManagerProtocol>();
  char16_t digits[9] = {};
  AskForDigits(manager, digits);
  AskForDigits(manager, digits);
  OfferMenu(manager);
  for (int times = 0; times < 3; ++times) AskYesOrNo(manager);
  ShowProgressUntilEscape(manager);
  Log(u"boxes done");
}

}  // namespace
}  // namespace vorq::board

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  return vorq::board::RunAtSignal<vorq::boot_signal::kWaitStarts, vorq::board::ShowBoxes>();
}
