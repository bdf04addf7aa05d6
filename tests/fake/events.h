// Events, timers and task priorities.
#pragma once

#include <deque>
#include <map>
#include <optional>

#include "fake/clock.h"
#include "uefi/abi/system_table.h"

namespace vorq::fake {

class Events {
 public:
  EFI_TPL tpl() const { return tpl_; }
  size_t open_events() const { return events_.size(); }
  bool IsOpen(EFI_EVENT event) const { return events_.contains(event); }
  void SignalGroup(const EFI_GUID& group);

  // For the clock.
  std::optional<Microseconds> NextTimer() const;
  void FireTimers(Microseconds now);

  EFI_TPL RaiseTPL(EFI_TPL tpl);
  void RestoreTPL(EFI_TPL tpl);
  EFI_STATUS CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                         EFI_EVENT* event);
  EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                           const EFI_GUID* group, EFI_EVENT* event);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundreds_of_ns);
  EFI_STATUS WaitForEvent(size_t count, const EFI_EVENT* events, size_t* index);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);

 private:
  struct Event {
    uint32_t type = 0;
    EFI_TPL tpl = 0;
    EFI_EVENT_NOTIFY notify = nullptr;
    void* context = nullptr;
    std::optional<EFI_GUID> group;
    bool signalled = false;
    std::optional<Microseconds> due;
    Microseconds period = 0;
  };

  Event* Find(EFI_EVENT event, const char* service);
  void Mark(EFI_EVENT id, Event& event);
  void Dispatch();

  std::map<EFI_EVENT, Event> events_;
  std::deque<EFI_EVENT> pending_;
  EFI_TPL tpl_ = TPL_APPLICATION;
};

}  // namespace vorq::fake
