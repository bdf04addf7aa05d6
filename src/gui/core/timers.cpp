#include "gui/core/timers.h"

#include "gui/core/toolkit.h"
#include "gui/core/view.h"

namespace vorq::gui {

void Timer::Start(int ticks, std::function<void()> callback) {
  callback_ = std::move(callback);
  view_ = nullptr;
  Arm(ticks);
}

void Timer::Start(int ticks, CView& view, int parameter) {
  callback_ = nullptr;
  view_ = &view;
  parameter_ = parameter;
  Arm(ticks);
}

void Timer::SetView(CView& view) { view_ = &view; }

void Timer::Stop() { period_ = 0; }

void Timer::Arm(int ticks) {
  period_ = ticks;
  remaining_ = ticks;
  if (!std::exchange(registered_, true)) GetTimerRegistry().timers_.emplace_back(this);
}

void Timer::Tick() {
  // A callback that opens a dialog is not called again from that dialog's loop.
  if (!IsRunning() || firing_ || --remaining_ > 0) return;
  remaining_ = period_;
  firing_ = true;
  const WeakPtr<Timer> self(this);
  if (const std::function<void()> callback = callback_) {
    callback();
  } else if (view_) {
    view_->DeliverTimer(parameter_);
  }
  if (self) self->firing_ = false;
}

void CTimerRegistry::RunPeriodicTimers(uint64_t now_ms) {
  if (now_ms <= last_tick_ms_) return;
  const uint64_t due = (now_ms - last_tick_ms_) / kTickMilliseconds;
  // All of them are booked first, or a nested loop would run them a second time.
  last_tick_ms_ += due * kTickMilliseconds;
  for (uint64_t tick = 0; tick < due; ++tick) Tick();
}

void CTimerRegistry::Tick() {
  std::erase(timers_, nullptr);
  const std::vector<WeakPtr<Timer>> timers = timers_;
  for (const bool callback_timers : {false, true}) {
    for (const WeakPtr<Timer>& timer : timers) {
      if (timer && static_cast<bool>(timer->callback_) == callback_timers) timer->Tick();
    }
  }
}

}  // namespace vorq::gui
