// The numbered points at which several layers add their work to POST, boot and setup. Which
// functions run where is fixed at build time, in driver/hook_table.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/instance.h"
#include "contracts/key_action.h"
#include "contracts/key_code_input.h"

namespace vorq::engine {

// The numbers that are left out are reserved and never fire.
enum class HookId : uint32_t {
  HookShowPostLogo = 0xFFFF0001,
  HookCheckPostPassword,
  HookEnterSetup,
  HookBeforeBoot,
  HookEngineStart,
  HookPostMainStart,
  HookTranslateKey,
  HookPollPostKeys,
  HookBeforeLegacyBoot,
  HookAfterLegacyBoot,
  HookBeforeEfiBoot,
  HookAfterEfiBoot,
  HookAfterSave,
  HookAfterLoadDefaults,
  HookPostWaitLoop,
  HookEncodePassword = 0xFFFF0014,
  HookGetTextColors,
  HookInvalidKey,
  HookAfterLoadUserDefaults,
  HookAfterBuildDefaults,
  HookAfterLoadPreviousValues,
  HookValueChanged,
  HookBootPopupSelection = 0xFFFF001C,
  HookLoadDefaults,
  HookBeforeReset,
  HookTranslatePointer,
  HookBeforeBootOption,
  HookPostScreenReady,
  HookSetupPagesInit,
  HookTextPostScreenShown,
  HookPostLogoHidden = 0xFFFF0025,
  HookSetupEntryDone,
};

// The colours and attributes of the text boxes.
using TextColors = std::array<uint8_t, 15>;

class ValueSet;

// The members of each hook, in the order in which they run.
struct HookTable {
  template <typename Signature>
  using Members = std::span<Signature* const>;

  // One member of a hook that takes no arguments.
  struct Row {
    HookId id;
    void (*member)();
  };

  std::span<const Row> rows;
  Members<bool()> check_post_password;
  Members<KeyAction(const KeyCodeRecord&)> translate_key;
  Members<KeyAction(const TextPointerEvent&)> translate_pointer;
  Members<void(std::span<char16_t>)> encode_password;
  Members<void(TextColors&)> get_text_colors;
  Members<void(const ValueSet&)> load_defaults;
};

// Puts a table in force.
struct Hooks : Instance<Hooks> {
  explicit Hooks(const HookTable& hook_table) : table(hook_table) {}

  const HookTable& table;
};

// Fires a hook that takes no arguments and has no result.
void CallHook(HookId id);
void CallPollPostKeysHook();

// Every member runs; true when any of them answered true.
bool CallPostPasswordHook();

// Every member sees the same input, and the last one decides.
KeyAction TranslateKeyToAction(const KeyCodeRecord& key);
KeyAction TranslatePointerToAction(const TextPointerEvent& event);

void CallEncodePasswordHook(std::span<char16_t> password);
TextColors GetTextColors();
void CallLoadDefaultsHook(const ValueSet& defaults);

}  // namespace vorq::engine
