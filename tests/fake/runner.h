// Lets a test drive code that blocks, such as a dialog, in straight-line style:
//
//   Runner& runner = firmware.runner();
//   runner.Start([&] { answer = RunMessageBox(...); });  // Returns once the box waits for input.
//   firmware.keyboard().Press(SCAN_RIGHT);               // Returns once the key has been handled.
//   firmware.keyboard().Type(u"\r");
//   EXPECT_FALSE(runner.running());
//
// The code runs on a thread of its own, but never at the same time as the test, so either may
// touch anything and every run is the same.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "fake/clock.h"

namespace vorq::fake {

// Thrown when code on the test's own thread waits for input that nobody is left to give.
struct Hang {};

class Runner {
 public:
  Runner();
  ~Runner();

  // Starts `code` and runs it until it is idle.
  void Start(std::function<void()> code);
  // Starts `code` but runs none of it yet.
  void Prepare(std::function<void()> code);

  // Each returns early when the code ends, and passes on any exception other than Reset.
  // Idle is: asking for input again and again, with none there and nothing drawn in between.
  void RunUntilIdle();
  void RunFor(Microseconds duration);
  bool RunUntil(const std::function<bool()>& condition, Microseconds limit = 60 * kSecond);
  // For a screen that never stops moving: it counts as idle after this many empty polls.
  void LimitWaitForAnimations(size_t polls);

  // Unwinds the code. Call it before destroying anything that the code uses.
  void Stop();

  bool running() const;
  // Set when the code ended in ResetSystem or a power cut.
  std::optional<EFI_RESET_TYPE> reset() const;

  // Queues an action for a moment of idleness, one action each. This needs no thread: queue the
  // input, then call the blocking code directly.
  void WhenIdle(std::function<void()> action);

  // For devices: input was given to the machine. If the test gave it, runs until idle.
  void Deliver();
  // For devices: input was taken, or something was drawn.
  void NoteActivity();
  // For devices: input was asked for and there was none. Takes a millisecond.
  void NoteEmptyPoll();
  // For services that wait: lets time pass, and the test take over if its moment has come.
  void Wait(Microseconds duration);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vorq::fake
