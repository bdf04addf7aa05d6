// A default store: the image of a variable store, as the value of "StdDefaults" or "MfgDefaults".
// Records run from its start; a table of GUIDs grows downwards from its end.
#pragma once

#include "base/bytes.h"
#include "base/guid.h"
#include "base/text.h"
#include "uefi/variable.h"

namespace vorq {

// Every record starts with it, little-endian.
inline constexpr uint32_t kDefaultStoreSignature = 0x5241564E;

inline constexpr EFI_GUID kDefaultStoresGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;
inline constexpr uefi::VariableKey kStdDefaults = {u"StdDefaults", kDefaultStoresGuid};
inline constexpr uefi::VariableKey kMfgDefaults = {u"MfgDefaults", kDefaultStoresGuid};

// The default orders depend on the devices present, so the platform keeps them apart.
inline constexpr uefi::VariableKey kDefaultBootOrder = {
    u"DefaultBootOrder", "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
inline constexpr uefi::VariableKey kDefaultDriverOrder = {
    u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid};
inline constexpr uefi::VariableKey kDefaultLegacyDevOrder = {
    u"DefaultLegacyDevOrder", "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};

// The newest value of the variable, inside `image`; EFI_NOT_FOUND without a sound record of it.
// Damaged records are passed over as long as their size is plausible.
Result<ByteView> DefaultStoreRead(ByteView image, StringView name, const EFI_GUID& guid);

}  // namespace vorq
