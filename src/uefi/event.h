// Events, timers and task priorities, each undone at the end of its scope.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "base/result.h"
#include "base/scope.h"
#include "uefi/abi/system_table.h"

namespace vorq::uefi {

// Timers count in units of 100 ns.
constexpr uint64_t Milliseconds(uint64_t count) { return count * 10'000; }
constexpr uint64_t Seconds(uint64_t count) { return Milliseconds(count * 1000); }

// Owns an event and its notify function. Assigning `{}` closes it, also from within that function.
class Event {
 public:
  using Notify = std::function<void()>;

  Event();
  Event(Event&& other) noexcept;
  Event& operator=(Event other) noexcept;
  ~Event();

  // A notify function adds EVT_NOTIFY_SIGNAL to a type that is not EVT_NOTIFY_WAIT.
  static Result<Event> Create(uint32_t type, Notify notify = {}, EFI_TPL tpl = TPL_CALLBACK,
                              const EFI_GUID* group = nullptr);

  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, uint64_t trigger_time) const;
  EFI_STATUS Signal() const;
  // Whether an event without a signal notification was signalled since the last look.
  bool Check() const;

  EFI_EVENT Get() const { return event_; }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  struct Closure;

  EFI_EVENT event_ = nullptr;
  std::shared_ptr<Closure> closure_;
};

// An armed timer.
Result<Event> CreateTimerEvent(EFI_TIMER_DELAY type, uint64_t trigger_time,
                               Event::Notify notify = {}, EFI_TPL tpl = TPL_CALLBACK);

// The index of the event that was signalled. The firmware refuses this above TPL_APPLICATION.
Result<size_t> WaitForEvent(std::initializer_list<EFI_EVENT> events);

// Runs the notify functions of every event in the group.
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

// Runs a function at TPL_CALLBACK whenever a protocol is installed.
class ProtocolWatch {
 public:
  static Result<ProtocolWatch> Create(const EFI_GUID& protocol, Event::Notify notify);

  // Runs the function now, for the instances that were there before. Call it once this object is
  // where the function looks for it.
  void Signal() const { event_.Signal(); }

  // The next handle that carries the protocol and has not been returned yet.
  std::optional<EFI_HANDLE> NextHandle() const;

  explicit operator bool() const { return static_cast<bool>(event_); }

 private:
  Event event_;
  void* registration_ = nullptr;
};

EFI_TPL CurrentTpl();

// Runs a scope at a priority, higher or lower than the caller's, and goes back to the caller's.
class [[nodiscard]] ScopedTpl : Pinned {
 public:
  explicit ScopedTpl(EFI_TPL tpl);
  ~ScopedTpl();

 private:
  EFI_TPL previous_;
};

}  // namespace vorq::uefi
