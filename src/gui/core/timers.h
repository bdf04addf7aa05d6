// Coarse repeating timers, counted in ticks of 100 ms. A timer stops when it is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/weak_ptr.h"

namespace vorq::gui {

class CView;

class Timer : public WeakTarget, Pinned {
 public:
  // Calls `callback` every `ticks` ticks, from now on; never when `ticks` is not positive. The
  // callback may stop, restart or destroy the timer.
  void Start(int ticks, std::function<void()> callback);
  // Sends CView::DeliverTimer for as long as the view lives. Served before the callback timers.
  void Start(int ticks, CView& view, int parameter = 0);
  // Points a view timer at another view, keeping its phase.
  void SetView(CView& view);
  void Stop();
  bool IsRunning() const { return period_ > 0; }

 private:
  friend class CTimerRegistry;

  void Arm(int ticks);
  void Tick();

  std::function<void()> callback_;  // Empty in a view timer.
  WeakPtr<CView> view_;
  int parameter_ = 0;
  int period_ = 0;
  int remaining_ = 0;
  bool registered_ = false;
  bool firing_ = false;
};

class CTimerRegistry {
 public:
  static constexpr uint64_t kTickMilliseconds = 100;

  explicit CTimerRegistry(uint64_t now_ms) : last_tick_ms_(now_ms) {}

  // Runs every tick that is due, so missed ones are caught up and the phase stays.
  void RunPeriodicTimers(uint64_t now_ms);
  void Tick();

 private:
  friend class Timer;

  std::vector<WeakPtr<Timer>> timers_;
  uint64_t last_tick_ms_;
};

}  // namespace vorq::gui
