// Small steps that tell the board's drivers what the boot manager is doing, or ask them something.
// Each does nothing on a board that lacks the interface.
#pragma once

#include "base/result.h"
#include "uefi/event.h"

namespace vorq::post {

class Post;

void CallPlatformKeyHook();
void NotifyPlatformBeforeBoot();
void NotifyPlatformAfterEfiBoot();

struct ConsoleInWatch {
  uefi::ProtocolWatch watch;
};

// Signals kConsoleInReadyGroup, now or as soon as console input exists.
void RegisterConsoleInNotify(Post& post);

void ClearLastBoot();
void IncrementSetupUpdateCount();

// Copies the TPM's facts into the cached Setup record, where loading defaults has erased them.
void SyncTpmSetupFields(Post& post);

struct PlatformCode {
  uint8_t nibble;
  bool top_bit;
};
Result<PlatformCode> ReadPlatformStatusNibble();

// A board driver may have the boot manager of an internal disk started ahead of the chosen option.
void QueryWindowsRecoveryBoot();
void BootWindowsBootManagerFromDisk();

}  // namespace vorq::post
