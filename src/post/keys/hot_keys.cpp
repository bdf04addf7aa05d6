#include "post/keys/hot_keys.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "post/boot/boot_options.h"
#include "post/keys/key_map.h"
#include "post/post.h"
#include "post/post_entries.h"
#include "post/screen/post_screen.h"
#include "strings/boot.h"
#include "uefi/firmware.h"

namespace vorq::post {
namespace {

constexpr uefi::VariableKey kBootOptionSupport{u"BootOptionSupport"};
constexpr uint32_t kKeyOptionsSupported = 0x1;

// The dot is the keypad's Del while Num Lock is on.
constexpr PostKeyResult kSetupKeys[] = {ScanKey(SCAN_DELETE), ScanKey(SCAN_F2), CharacterKey(u'.')};
constexpr PostKeyResult kBootMenuKey = ScanKey(SCAN_F8);
constexpr PostKeyResult kHideLogoKey = CharacterKey(CHAR_TAB);

Result<KeyOption> ReadKeyOption(const String& variable_name) {
  const KeyOption option = TRY(ParseKeyOption(TRY(uefi::GetVariableCopy({variable_name}))));
  const Bytes target = TRY(uefi::GetVariableCopy({BootOptionName(option.boot_option)}));
  uint32_t crc = 0;
  TRY(uefi::BootServices().CalculateCrc32(target.data(), target.size(), &crc));
  if (crc != option.boot_option_crc) return EFI_CRC_ERROR;
  return option;
}

void ActOnKey(Post& post, const KeyCodeRecord& key) {
  HotKeys& hot_keys = post.hot_keys();
  const auto pressed = [&key](const PostKeyResult& wanted) { return KeyMatches(key, wanted); };
  const auto bound = std::ranges::find_if(hot_keys.boot_keys, pressed, &KeyOption::key);

  if (std::ranges::any_of(kSetupKeys, pressed)) {
    post.enter_setup_requested = true;
  } else if (pressed(kBootMenuKey)) {
    if (!std::exchange(hot_keys.boot_menu_announced, true)) {
      DisplayPostMessage(post, engine::GetOwnString(strings::kEnteringBootMenu).c_str());
    }
    post.boot_flow = BootFlow::BootMenu;
  } else if (bound != hot_keys.boot_keys.end()) {
    post.boot_flow = BootFlow::HotKeyOption;
    hot_keys.chosen_option = bound->boot_option;
  } else if (pressed(kHideLogoKey) && post.quiet_boot_logo_shown) {
    HideBootLogo(post);
    engine::CallHook(engine::HookId::HookPostLogoHidden);
    SwitchToTextPostScreen(post);
  }
}

}  // namespace

void LoadBootHotKeys(HotKeys& hot_keys) {
  hot_keys.boot_keys.clear();
  const uefi::Variable support =
      uefi::ReadVariable(kBootOptionSupport).ValueOr({{}, uefi::kVolatileRuntime});
  const auto bits = static_cast<uint32_t>(LoadUnsigned(support.data) | kKeyOptionsSupported);
  uefi::WriteVariable(kBootOptionSupport, support.attributes, BytesOf(bits));
  for (const String& name : uefi::ListVariables(EFI_GLOBAL_VARIABLE)) AddBootHotKey(hot_keys, name);
}

void AddBootHotKey(HotKeys& hot_keys, const String& variable_name) {
  if (!ParseOptionNumber(variable_name, u"Key")) return;
  if (const Result<KeyOption> option = ReadKeyOption(variable_name)) {
    hot_keys.boot_keys.push_back(*option);
  }
}

void PollPostKeys(Post& post) {
  const Result<KeyCodeInputProtocol*> input = OpenKeyCodeInput();
  if (!input || uefi::SystemTable().ConIn == nullptr) return;
  while (!post.HasPendingRequest()) {
    const Result<KeyCodeRecord> key = ReadFirstKeyOfBurst(**input);
    if (!key) return;
    ActOnKey(post, *key);
  }
}

}  // namespace vorq::post
