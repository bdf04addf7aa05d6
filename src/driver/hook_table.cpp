#include "driver/hook_table.h"

#include "engine/forms/page_set.h"
#include "engine/save.h"
#include "engine/setup_services.h"
#include "post/boot/boot_menu.h"
#include "post/boot/drive_names.h"
#include "post/keys/hot_keys.h"
#include "post/keys/key_map.h"
#include "post/legacy/priorities.h"
#include "post/platform/csm_policy.h"
#include "post/platform/hook_members.h"
#include "post/post.h"
#include "post/post_manager.h"
#include "post/screen/boot_logo.h"
#include "post/screen/native_resolution.h"
#include "post/screen/post_screen.h"
#include "post/security/hdd_security.h"
#include "post/security/hdd_unlock.h"
#include "post/security/passwords.h"
#include "post/security/secure_boot_keys.h"
#include "post/text/text_colours.h"

namespace vorq {
namespace {

using enum engine::HookId;

// The points that have no row here are the board's to fill; docs/porting.md lists them.
constexpr engine::HookTable::Row kRows[] = {
    {HookShowPostLogo, post::kPostEntry<post::DrawBootLogo>},
    {HookShowPostLogo, post::ResetIfRequested},
    {HookShowPostLogo, post::kPostEntry<post::DrawBootLogoLargeScreen>},
    {HookShowPostLogo, post::kPostEntry<post::RegisterConsoleInNotify>},
    {HookShowPostLogo, post::kPostEntry<post::DrawBoardImageLargeScreen>},

    {HookEnterSetup, post::kPostEntry<post::CheckSetupPassword>},
    {HookEnterSetup, post::kPostEntry<post::RenameDriveBootOptions>},
    {HookEnterSetup, post::QueryWindowsRecoveryBoot},

    {HookEngineStart, post::kPostEntry<post::InitPostTextState>},
    {HookEngineStart, post::kPostEntry<post::InstallPostKeyStatusProtocol>},

    {HookPollPostKeys, post::kPostEntry<post::PollPostKeys>},
    {HookPollPostKeys, post::CallPlatformKeyHook},

    {HookBeforeLegacyBoot, post::kPostEntry<post::ApplyNativeResolutionMode>},
    {HookBeforeLegacyBoot, post::kPostEntry<post::ClearMemoryBeforeLegacyBoot>},

    {HookAfterLegacyBoot, post::ClearLastBoot},
    {HookAfterLegacyBoot, post::kPostEntry<post::BootRemainingBbsGroupDevices>},

    {HookBeforeEfiBoot, post::kPostEntry<post::ApplyNativeResolutionMode>},
    {HookBeforeEfiBoot, post::kPostEntry<post::PrepareExitFlagRegion>},
    {HookBeforeEfiBoot, post::NotifyPlatformBeforeBoot},
    {HookBeforeEfiBoot, post::BootWindowsBootManagerFromDisk},

    {HookAfterEfiBoot, post::NotifyPlatformAfterEfiBoot},

    {HookAfterSave, post::IncrementSetupUpdateCount},

    {HookAfterLoadDefaults, post::ComputeSecureBootKeyStates},
    {HookAfterLoadDefaults, post::kPostEntry<post::SyncTpmSetupFields>},

    {HookAfterLoadPreviousValues, post::ComputeSecureBootKeyStates},

    {HookBootPopupSelection, post::kPostEntry<post::MarkBbsPopupAndBoot>},

    {HookBeforeReset, engine::ClearCmosFlagBeforeReset},
    {HookBeforeReset, post::DisableSataSettingsPreservation},

    {HookSetupPagesInit, engine::ApplyHiddenForms},

    {HookTextPostScreenShown, post::kPostEntry<post::RegisterConsoleInNotify>},

    {HookSetupEntryDone, post::ComputeSecureBootKeyStates},
    {HookSetupEntryDone, post::kPostEntry<post::InitCsmPolicy>},
    {HookSetupEntryDone, engine::InstallSetupServicesProtocol},
};

constexpr std::array kCheckPostPassword = {post::kPostEntry<post::CheckUserPasswordHook>,
                                           post::kPostEntry<post::RegisterHddSecurityNotify>};
constexpr std::array kTranslateKey = {post::MapKeyToAction};
constexpr std::array kTranslatePointer = {post::MapMouseToAction};
constexpr std::array kEncodePassword = {EncodePassword};
constexpr std::array kGetTextColors = {post::GetTextColourOptions};
constexpr std::array kLoadDefaults = {engine::LoadDefaultsHookDefault};

}  // namespace

constexpr engine::HookTable kHookTable = {
    .rows = kRows,
    .check_post_password = kCheckPostPassword,
    .translate_key = kTranslateKey,
    .translate_pointer = kTranslatePointer,
    .encode_password = kEncodePassword,
    .get_text_colors = kGetTextColors,
    .load_defaults = kLoadDefaults,
};

}  // namespace vorq
