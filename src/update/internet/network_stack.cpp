/*
 * Reads two stored variables to see whether the machine gets its network drivers, and offers to
 * write them when it does not. A yes writes the stack's switch, then the policy for network ROMs,
 * then the request that opens the updater, and resets only if no write failed. After a refusal or
 * a failed write the caller gets false and goes no further.
 */
#include "update/internet/network_stack.h"

#include "contracts/boot_platform.h"
#include "contracts/setup_variable.h"
#include "screens/dialogs/modal_dialogs.h"
#include "screens/dialogs/saving.h"
#include "strings/net.h"
#include "uefi/variable.h"

namespace vorq::update {
namespace {

constexpr uefi::VariableKey kNetworkStackVar{u"NetworkStackVar",
                                             "D1405D16-7AFC-4695-BB12-4145459D3695"_guid};
constexpr size_t kNetworkStackVarSize = 8;
constexpr size_t kStackEnabledOffset = 0;
constexpr uefi::VariableKey kSetup{SetupVariable::kName, SetupVariable::kGuid};
constexpr uint8_t kOn = 1;
constexpr uint8_t kUefiDriverPolicy = 6;

// A failed read counts as a mismatch, so with no readable Setup the stack's own byte decides
// alone.
bool HasByte(const uefi::VariableKey& key, size_t offset, uint8_t value) {
  const Result<uint8_t> stored = uefi::ReadVariableField<uint8_t>(key, offset);
  return stored && *stored == value;
}

// With the CSM launched, a card has a UEFI driver only if the policy for network ROMs says so.
bool IsNetworkStackEnabled() {
  return HasByte(kNetworkStackVar, kStackEnabledOffset, kOn) &&
         (!HasByte(kSetup, SetupVariable::kLaunchCsm, kOn) ||
          HasByte(kSetup, SetupVariable::kNetworkRomPolicy, kUefiDriverPolicy));
}

// Changes one byte in its own copy, so the other bytes and the attributes go back as they were
// read.
EFI_STATUS WriteWithByte(const uefi::VariableKey& key, uefi::Variable variable, size_t offset,
                         uint8_t value) {
  TRY(WriteAt(variable.data, offset, value));
  return uefi::WriteVariable(key, variable.attributes, variable.data);
}

EFI_STATUS EnableNetworkStack() {
  Result<uefi::Variable> stack = uefi::ReadVariable(kNetworkStackVar);
  // Only a missing variable is replaced by a new one; any other read error leaves through TRY
  // before anything is written.
  if (stack.Status() == EFI_NOT_FOUND) {
    stack = uefi::Variable{Bytes(kNetworkStackVarSize), uefi::kStored};
  }
  TRY(WriteWithByte(kNetworkStackVar, TRY(stack), kStackEnabledOffset, kOn));
  const Result<uefi::Variable> setup = uefi::ReadVariable(kSetup);
  if (setup && setup->data.size() > SetupVariable::kNetworkRomPolicy) {
    TRY(WriteWithByte(kSetup, *setup, SetupVariable::kNetworkRomPolicy, kUefiDriverPolicy));
  }
  // Written last, so that the request is stored only after the settings it depends on.
  return uefi::WriteVariable({kEnterKivUpdateName, kEnterKivUpdateGuid}, uefi::kStored,
                             BytesOf(kOn));
}

}  // namespace

bool EnsureNetworkStackEnabled(screens::Session& session) {
  if (IsNetworkStackEnabled()) return true;
  if (screens::ShowMessageBoxIds(session, strings::kEnableNetworkTitle, strings::kAskEnableNetwork,
                                 PostBoxType::YesNo) != screens::MessageBoxAnswer::Accepted) {
    return false;
  }
  if (Succeeded(EnableNetworkStack())) screens::ResetSystemNow();
  screens::ShowMessageBoxIds(session, strings::kEnableNetworkTitle,
                             strings::kNetworkSettingsNotSaved);
  return false;
}

}  // namespace vorq::update
