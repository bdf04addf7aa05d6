// The parts of Kiv Mode that move: the readings, their chart, the fans and the decorations.
#pragma once

#include <array>

#include "base/scope.h"
#include "screens/board/board_values.h"
#include "screens/model/node.h"

namespace vorq::screens {

class Session;

// Reading a sensor can be slow, so one is read each second, and a round takes four.
class KivLiveValues : Pinned {
 public:
  KivLiveValues(const Session& session, PageItemNode& page);

  // Both require that the page has been shown.
  void Start();
  void Stop();

 private:
  struct Row {
    BoardValue value;
    PageItemNode* label;
    PageItemNode* fan_image = nullptr;
    int64_t rpm = 0;
  };

  void RefreshKivHardwareValues();
  void AddTemperatureSample();
  void SetKivFanAnimation(bool run);
  void AdvanceKivDecorationFrames(uint64_t frame);

  const Session& session_;
  PageItemNode& page_;
  std::array<Row, 4> rows_;
  size_t position_ = 0;
};

}  // namespace vorq::screens
