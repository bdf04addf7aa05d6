#include "fake/events.h"

#include <algorithm>
#include <exception>

#include "base/scope.h"
#include "fake/firmware.h"
#include "fake/runner.h"
#include "fake/service.h"

namespace vorq::fake {
namespace {

constexpr uint64_t kTimerUnitsPerMicrosecond = 10;
// A periodic timer fires no more often than the timer interrupt.
constexpr Microseconds kTick = kMillisecond;
constexpr Microseconds kCheckTime = 100;

}  // namespace

void Events::SignalGroup(const EFI_GUID& group) {
  for (auto& [id, event] : events_) {
    if (event.group == group) Mark(id, event);
  }
  Dispatch();
}

std::optional<Microseconds> Events::NextTimer() const {
  std::optional<Microseconds> next;
  for (const auto& [id, event] : events_) {
    if (event.due && (!next || *event.due < *next)) next = event.due;
  }
  return next;
}

void Events::FireTimers(Microseconds now) {
  for (auto& [id, event] : events_) {
    if (!event.due || *event.due > now) continue;
    event.due = event.period == 0 ? std::nullopt : std::optional(now + event.period);
    Mark(id, event);
  }
  Dispatch();
}

EFI_TPL Events::RaiseTPL(EFI_TPL tpl) {
  if (tpl < tpl_ || tpl > TPL_HIGH_LEVEL) Violation("RaiseTPL to a lower or invalid priority");
  return std::exchange(tpl_, tpl);
}

void Events::RestoreTPL(EFI_TPL tpl) {
  if (tpl > tpl_) Violation("RestoreTPL to a higher priority");
  tpl_ = tpl;
  Dispatch();
}

EFI_STATUS Events::CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                               EFI_EVENT* event) {
  const bool at_exit = type == EVT_SIGNAL_EXIT_BOOT_SERVICES;
  return CreateEventEx(type, tpl, notify, context,
                       at_exit ? &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES : nullptr, event);
}

EFI_STATUS Events::CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                                 const EFI_GUID* group, EFI_EVENT* event) {
  constexpr uint32_t kNotifies = EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
  if (event == nullptr || (type & kNotifies) == kNotifies) return EFI_INVALID_PARAMETER;
  if ((type & kNotifies) != 0 &&
      (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL)) {
    return EFI_INVALID_PARAMETER;
  }
  *event = NewToken();
  events_[*event] = {type, tpl, notify, context, group ? std::optional(*group) : std::nullopt};
  return EFI_SUCCESS;
}

EFI_STATUS Events::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundreds_of_ns) {
  Event* timer = Find(event, "SetTimer");
  if (timer == nullptr || (timer->type & EVT_TIMER) == 0) return EFI_INVALID_PARAMETER;
  const Microseconds delay = hundreds_of_ns / kTimerUnitsPerMicrosecond;
  timer->period = type == TimerPeriodic ? std::max(delay, kTick) : 0;
  timer->due = Firmware::Get().clock().now() + std::max({delay, timer->period, Microseconds{1}});
  if (type == TimerCancel) timer->due.reset();
  return EFI_SUCCESS;
}

EFI_STATUS Events::WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index) {
  if (count == 0 || events == nullptr || index == nullptr) return EFI_INVALID_PARAMETER;
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (;;) {
    for (size_t i = 0; i < count; ++i) {
      const EFI_STATUS status = CheckEvent(events[i]);
      if (status == EFI_NOT_READY) continue;
      *index = i;
      return status;
    }
  }
}

EFI_STATUS Events::SignalEvent(EFI_EVENT event) {
  Event* found = Find(event, "SignalEvent");
  if (found == nullptr) return EFI_INVALID_PARAMETER;
  if (const std::optional<EFI_GUID> group = found->group) {
    SignalGroup(*group);
  } else {
    Mark(event, *found);
    Dispatch();
  }
  return EFI_SUCCESS;
}

EFI_STATUS Events::CloseEvent(EFI_EVENT event) {
  if (Find(event, "CloseEvent") == nullptr) return EFI_INVALID_PARAMETER;
  events_.erase(event);
  std::erase(pending_, event);
  return EFI_SUCCESS;
}

EFI_STATUS Events::CheckEvent(EFI_EVENT event) {
  Event* found = Find(event, "CheckEvent");
  if (found == nullptr || (found->type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!found->signalled && (found->type & EVT_NOTIFY_WAIT) != 0) {
    if (std::ranges::count(pending_, event) == 0) pending_.push_back(event);
    Dispatch();
  }
  if (IsOpen(event) && std::exchange(found->signalled, false)) return EFI_SUCCESS;
  Firmware::Get().runner().Wait(kCheckTime);
  return EFI_NOT_READY;
}

Events::Event* Events::Find(EFI_EVENT event, const char* service) {
  const auto found = events_.find(event);
  if (found != events_.end()) return &found->second;
  if (event != nullptr) Violation(std::string(service) + " of an event that is not open");
  return nullptr;
}

void Events::Mark(EFI_EVENT id, Event& event) {
  const bool was_signalled = std::exchange(event.signalled, true);
  if (!was_signalled && (event.type & EVT_NOTIFY_SIGNAL) != 0) pending_.push_back(id);
}

void Events::Dispatch() {
  // While a reset unwinds the stack, the machine is as good as off.
  while (!pending_.empty() && std::uncaught_exceptions() == 0) {
    const auto next =
        std::ranges::max_element(pending_, {}, [this](EFI_EVENT id) { return events_.at(id).tpl; });
    EFI_EVENT id = *next;
    Event& event = events_.at(id);
    const EFI_TPL tpl = event.tpl;
    if (tpl <= tpl_) return;
    pending_.erase(next);
    if ((event.type & EVT_NOTIFY_SIGNAL) != 0) event.signalled = false;
    const ScopedValue raised(tpl_, tpl);
    event.notify(id, event.context);
    if (tpl_ != tpl) Violation("a notification function changed the priority for good");
  }
}

}  // namespace vorq::fake
