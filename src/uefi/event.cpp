#include "uefi/event.h"

#include "uefi/firmware.h"

namespace vorq::uefi {
namespace {

// The firmware only raises and restores, so any level is reached by way of the highest.
EFI_TPL SwitchTpl(EFI_TPL tpl) {
  const EFI_TPL previous = BootServices().RaiseTPL(TPL_HIGH_LEVEL);
  BootServices().RestoreTPL(tpl);
  return previous;
}

}  // namespace

struct Event::Closure : std::enable_shared_from_this<Closure> {
  static void Call(EFI_EVENT /*event*/, void* context) {
    // The function may close its own event.
    static_cast<Closure*>(context)->shared_from_this()->notify();
  }

  Notify notify;
};

Event::Event() = default;

Event::Event(Event&& other) noexcept
    : event_(std::exchange(other.event_, nullptr)), closure_(std::move(other.closure_)) {}

Event& Event::operator=(Event other) noexcept {
  std::swap(event_, other.event_);
  std::swap(closure_, other.closure_);
  return *this;
}

Event::~Event() {
  if (event_ != nullptr) BootServices().CloseEvent(event_);
}

Result<Event> Event::Create(uint32_t type, Notify notify, EFI_TPL tpl, const EFI_GUID* group) {
  Event event;
  EFI_EVENT_NOTIFY function = nullptr;
  if (notify) {
    if ((type & EVT_NOTIFY_WAIT) == 0) type |= EVT_NOTIFY_SIGNAL;
    event.closure_ = std::make_shared<Closure>();
    event.closure_->notify = std::move(notify);
    function = &Closure::Call;
  }
  void* context = event.closure_.get();
  EFI_EVENT created = nullptr;
  TRY(group != nullptr ? BootServices().CreateEventEx(type, tpl, function, context, group, &created)
                       : BootServices().CreateEvent(type, tpl, function, context, &created));
  event.event_ = created;
  return event;
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, uint64_t trigger_time) const {
  if (event_ == nullptr) return EFI_INVALID_PARAMETER;
  return BootServices().SetTimer(event_, type, trigger_time);
}

EFI_STATUS Event::Signal() const {
  return event_ != nullptr ? BootServices().SignalEvent(event_) : EFI_INVALID_PARAMETER;
}

bool Event::Check() const {
  return event_ != nullptr && BootServices().CheckEvent(event_) == EFI_SUCCESS;
}

Result<Event> CreateTimerEvent(EFI_TIMER_DELAY type, uint64_t trigger_time, Event::Notify notify,
                               EFI_TPL tpl) {
  Event timer = TRY(Event::Create(EVT_TIMER, std::move(notify), tpl));
  TRY(timer.SetTimer(type, trigger_time));
  return timer;
}

Result<size_t> WaitForEvent(std::initializer_list<EFI_EVENT> events) {
  size_t index = 0;
  TRY(BootServices().WaitForEvent(events.size(), events.begin(), &index));
  return index;
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  const Event::Notify do_nothing = [] {};
  return TRY(Event::Create(EVT_NOTIFY_SIGNAL, do_nothing, TPL_CALLBACK, &group)).Signal();
}

Result<ProtocolWatch> ProtocolWatch::Create(const EFI_GUID& protocol, Event::Notify notify) {
  ProtocolWatch watch;
  watch.event_ = TRY(Event::Create(EVT_NOTIFY_SIGNAL, std::move(notify)));
  TRY(BootServices().RegisterProtocolNotify(&protocol, watch.event_.Get(), &watch.registration_));
  return watch;
}

std::optional<EFI_HANDLE> ProtocolWatch::NextHandle() const {
  EFI_HANDLE handle = nullptr;
  size_t size = sizeof(handle);
  const EFI_STATUS status =
      BootServices().LocateHandle(ByRegisterNotify, nullptr, registration_, &size, &handle);
  if (Failed(status) || handle == nullptr) return std::nullopt;
  return handle;
}

EFI_TPL CurrentTpl() {
  const EFI_TPL tpl = BootServices().RaiseTPL(TPL_HIGH_LEVEL);
  BootServices().RestoreTPL(tpl);
  return tpl;
}

ScopedTpl::ScopedTpl(EFI_TPL tpl) : previous_(SwitchTpl(tpl)) {}
ScopedTpl::~ScopedTpl() { SwitchTpl(previous_); }

}  // namespace vorq::uefi
