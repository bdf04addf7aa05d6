// Turns what a tablet reports into the states that the setup reads, one at a time.
#pragma once

#include <optional>
#include <vector>

#include "contracts/pointer_device.h"

namespace vorq::board {

struct PointerSample {
  int32_t x = 0;
  int32_t y = 0;
  PointerButtonCode code = PointerButtonCode::None;

  friend bool operator==(const PointerSample&, const PointerSample&) = default;
};

// The reader sees levels, not events, and may be slow. So no press, release or wheel notch is lost
// or merged with a move, while a run of moves shrinks to its last. Any move cancels a click, so the
// hand's tremor after a press is held back.
class PointerQueue {
 public:
  // `wheel` counts notches, upwards.
  void Add(PointerSample report, int wheel);
  std::optional<PointerSample> Take();
  size_t Size() const { return waiting_.size(); }

  // Forgets what is waiting, and releases the buttons.
  void Restart(int32_t x, int32_t y);

 private:
  void MoveTo(int32_t x, int32_t y);
  void ChangeCode(PointerButtonCode code);

  std::vector<PointerSample> waiting_;
  PointerSample latest_;
  bool latest_is_move_ = false;
  bool steadying_ = false;
};

}  // namespace vorq::board
