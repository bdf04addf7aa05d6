// The restart timer and counters of RFC 1661, which every phase of a session waits with.
#pragma once

#include <algorithm>

namespace vorq::net {

// The session's owner ticks it twice a second.
inline constexpr int kTicksPerSecond = 2;
// How long a request waits for its answer before it goes out again.
inline constexpr int kRestartTicks = 3 * kTicksPerSecond;
// How often a request goes out in all before the peer is taken for gone.
inline constexpr int kMaxConfigure = 10;
inline constexpr int kMaxTerminate = 2;
// The Configure-Naks that are sent in a row before the options they name are rejected instead.
inline constexpr int kMaxFailure = 5;

class RestartTimer {
 public:
  enum class Due { Nothing, Resend, GiveUp };

  // Allows that many transmissions from here on.
  void Initialize(int transmissions) { left_ = transmissions; }
  // Waits one period more, and then gives up.
  void Zero() {
    left_ = 0;
    ticks_ = kRestartTicks;
  }
  // Starts a period, which counts as one transmission.
  void Start() {
    left_ = std::max(left_ - 1, 0);
    ticks_ = kRestartTicks;
  }
  void Stop() { ticks_ = 0; }

  Due Tick() {
    if (ticks_ == 0 || --ticks_ > 0) return Due::Nothing;
    return left_ > 0 ? Due::Resend : Due::GiveUp;
  }

 private:
  int ticks_ = 0;  // Until the period ends; 0 while stopped.
  int left_ = 0;
};

}  // namespace vorq::net
