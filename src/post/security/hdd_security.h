// Drives that can be locked with a password: their records, and what is sent to them.
#pragma once

#include <vector>

#include "base/instance.h"
#include "contracts/hdd_security.h"
#include "uefi/event.h"

namespace vorq::post {

class Post;

struct HddSecurity : Instance<HddSecurity> {
  // The records name the engine's string package, so drives are enumerated once it has started.
  explicit HddSecurity(Post& owner) : post(owner) {}

  // A drive that was seen before keeps its record. Answers how many there are.
  uint16_t EnumerateHddSecurityDevices();
  // Null when there is no such drive. Valid until the next enumeration.
  HddSecurityDeviceRecord* GetHddSecurityDevice(size_t index);
  // An empty text clears the password, for which the drive checks `current`: its refusal is
  // EFI_SECURITY_VIOLATION.
  EFI_STATUS SetHddPassword(size_t index, StringView text, HddPasswordKind kind,
                            StringView current = {});

  std::vector<HddSecurityDeviceRecord> records;
  std::vector<EFI_HANDLE> enumerated_handles;
  // The records again, in the form in which the drives' drivers find them.
  uint16_t shared_count = 0;
  HddSecurityDeviceRecord* shared_records = nullptr;

  size_t selected_drive = 0;
  bool frozen = false;  // Ends all prompting.

  uefi::ProtocolWatch ready_controllers;
  Post& post;
};

// With the bits of HddSecurityProtocol.
Result<uint16_t> ReadHddStatus(const HddSecurityDeviceRecord& record);
Result<uint32_t> ReadHddPasswordFlags(const HddSecurityDeviceRecord& record);

// Drives hold their passwords in upper case. EFI_ACCESS_DENIED when the drive refuses. Nothing
// keeps the password.
EFI_STATUS UnlockHddWithPassword(StringView text, HddSecurityDeviceRecord& record,
                                 HddPasswordKind kind);

// Freezes every drive's security state, so that no started image can set a password.
void FinishHddSecurity(Post& post);

// Makes the unlocked drives lock again at the coming reset.
void DisableSataSettingsPreservation();

}  // namespace vorq::post
