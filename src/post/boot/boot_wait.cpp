#include "post/boot/boot_wait.h"

#include "contracts/boot_platform.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "post/post.h"
#include "uefi/event.h"
#include "uefi/firmware.h"
#include "uefi/hardware.h"
#include "uefi/protocol.h"

namespace vorq::post {
namespace {

constexpr uint16_t kDefaultSeconds = 10;
constexpr uint16_t kEndlessSeconds = 0xFFFF;
constexpr uint16_t kTicksPerSecond = 10;
constexpr uint16_t kMaxTicks = 0xFFFE;
constexpr uint64_t kTick = uefi::Milliseconds(100);
constexpr size_t kPollPauseMs = 1;

constexpr uint16_t kKeyboardStatusPort = 0x64;
constexpr uint8_t kKeyboardOutputFull = 0x01;
constexpr uint16_t kPostCodePort = 0x80;
constexpr size_t kKeyboardGraceMs = 1000;

}  // namespace

BootTimeout ReadBootTimeout(engine::VariableCache& cache) {
  const Result<uint16_t> stored =
      ReadAt<uint16_t>(cache.ReadVariableByIndex(engine::kVarIndexBootTimeout));
  if (!stored) cache.WriteVariableByIndex(engine::kVarIndexBootTimeout, BytesOf(kDefaultSeconds));
  const uint16_t seconds = stored.ValueOr(kDefaultSeconds);
  if (seconds == kEndlessSeconds) return std::nullopt;
  return seconds < kMaxTicks / kTicksPerSecond ? seconds * kTicksPerSecond : kMaxTicks;
}

void WaitForBootTimeout(const Post& post, BootTimeout timeout) {
  uefi::Event timer;
  if (timeout > 0) timer = uefi::CreateTimerEvent(TimerRelative, *timeout * kTick).ValueOr({});
  const auto time_is_up = [&] { return timeout && (!timer || timer.Check()); };

  uefi::BroadcastProtocolGuid(boot_signal::kWaitStarts);
  while (!time_is_up() && !post.HasPendingRequest()) {
    engine::CallPollPostKeysHook();
    engine::CallHook(engine::HookId::HookPostWaitLoop);
    uefi::StallMilliseconds(kPollPauseMs);
  }
  uefi::BroadcastProtocolGuid(boot_signal::kWaitEnded);
}

void GiveWaitingKeyASecond(uefi::Hardware& hardware) {
  const uint8_t status = hardware.ReadPort8(kKeyboardStatusPort);
  if ((status & kKeyboardOutputFull) == 0) return;
  const auto poller = uefi::CreateTimerEvent(TimerPeriodic, kTick, engine::CallPollPostKeysHook);
  hardware.WritePort8(kPostCodePort, status);
  uefi::StallMilliseconds(kKeyboardGraceMs);
  engine::CallPollPostKeysHook();
}

}  // namespace vorq::post
