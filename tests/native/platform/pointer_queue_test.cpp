#include "reference_board/pointer/pointer_queue.h"

#include <gtest/gtest.h>

namespace vorq::board {
namespace {

using enum PointerButtonCode;
using Samples = std::vector<PointerSample>;

TEST(PointerQueueTest, ASlowReaderSeesWhatTheHandMeant) {
  const struct {
    const char* name;
    Samples reports;
    int wheel;
    Samples seen;
  } kCases[] = {
      {"moves shrink to the last", {{1, 1}, {2, 2}, {9, 9}}, 0, {{9, 9}}},
      {"the move comes before its press", {{9, 9, Left}}, 0, {{9, 9}, {9, 9, Left}}},
      {"tremor keeps a click", {{0, 0, Left}, {3, 4, Left}, {4, 4}}, 0, {{0, 0, Left}, {0, 0}}},
      {"a drag keeps its start",
       {{0, 0, Left}, {5, 0, Left}, {6, 0, Left}, {6, 0}, {7, 0}},
       0,
       {{0, 0, Left}, {6, 0, Left}, {6, 0}, {7, 0}}},
      {"notches stay apart", {{}}, -2, {{0, 0, WheelDown}, {}, {0, 0, WheelDown}, {}}},
      {"the wheel does not end a drag", {{0, 0, Left}}, 1, {{0, 0, Left}}},
  };
  for (const auto& test : kCases) {
    PointerQueue queue;
    for (const PointerSample& report : test.reports) queue.Add(report, test.wheel);
    Samples seen;
    while (const std::optional<PointerSample> sample = queue.Take()) seen.push_back(*sample);
    EXPECT_EQ(seen, test.seen) << test.name;
  }
}

}  // namespace
}  // namespace vorq::board
