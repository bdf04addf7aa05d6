/*
 * Runs code on a second thread that takes strict turns with the test, under one mutex and the
 * codes_turn flag. Resume sets a deadline and a pause condition and hands the turn over; the code
 * gives it back from inside Wait, or by ending. Time is that of the fake clock, so Wait advances
 * it instead of sleeping. Empty polls are counted to tell when the code is idle, which is when
 * queued actions run or the test continues.
 */
#include "fake/runner.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "fake/firmware.h"
#include "fake/service.h"

namespace vorq::fake {
namespace {

constexpr Microseconds kPollTime = kMillisecond;
// Idle is this many empty polls with no activity, or the larger number with an endless animation.
constexpr size_t kQuietPolls = 12;
constexpr size_t kAnimatedPolls = 3000;
constexpr size_t kHangPolls = 100000;
constexpr Microseconds kBusyLimit = 600 * kSecond;

// Thrown by Wait to end the code after Stop, and swallowed in State::Run, so the test does not see
// it.
struct Unwind {};

}  // namespace

struct Runner::State {
  bool OnCodeThread() const { return std::this_thread::get_id() == code_thread; }
  // Activity clears quiet_polls but not polls, so code that keeps drawing still becomes idle
  // through the second limit.
  bool Idle() const { return quiet_polls >= kQuietPolls || polls >= animated_polls; }
  void ResetIdle() { quiet_polls = polls = 0; }

  // Gives the turn to one side, and waits until it comes back.
  void HandOver(bool to_code) {
    std::unique_lock lock(mutex);
    codes_turn = to_code;
    turn_changed.notify_one();
    // The predicate guards against spurious wakeups. The lock is released while waiting, which
    // lets the other side run.
    turn_changed.wait(lock, [&] { return codes_turn != to_code; });
  }

  void Run(const std::function<void()>& code) {
    {
      std::unique_lock lock(mutex);
      turn_changed.wait(lock, [&] { return codes_turn; });
    }
    try {
      // When Stop comes before the first turn, the code is skipped altogether.
      if (!stopping) code();
    } catch (const Reset& thrown) {
      reset = thrown.type;
    } catch (const Unwind&) {
    } catch (...) {
      exception = std::current_exception();
    }
    const std::lock_guard lock(mutex);
    // Both flags change under the lock, so the test wakes in HandOver and finds running already
    // false.
    running = codes_turn = false;
    turn_changed.notify_one();
  }

  // Runs the code until it ends, `time` has passed or `condition` holds.
  void Resume(Microseconds time, std::function<bool()> condition) {
    if (!running) return;
    deadline = Firmware::Get().clock().now() + time;
    pause_when = std::move(condition);
    HandOver(true);
    // The condition may refer to locals of the caller, such as `met` in RunUntil, so it must not
    // outlive this call.
    pause_when = nullptr;
    if (running) return;
    thread.join();
    code_thread = {};
    // An exception of the code surfaces on the test's thread, after the join, and exchange makes
    // sure it is thrown once.
    if (exception) std::rethrow_exception(std::exchange(exception, nullptr));
  }

  std::thread thread;
  std::thread::id code_thread;
  std::mutex mutex;
  std::condition_variable turn_changed;
  bool codes_turn = false;

  bool running = false;
  bool stopping = false;
  std::optional<EFI_RESET_TYPE> reset;
  std::exception_ptr exception;
  Microseconds deadline = 0;
  std::function<bool()> pause_when;

  size_t animated_polls = kAnimatedPolls;
  size_t polls = 0;
  size_t quiet_polls = 0;
  std::deque<std::function<void()>> idle_actions;
};

Runner::Runner() : state_(std::make_unique<State>()) {}
Runner::~Runner() = default;

void Runner::Prepare(std::function<void()> code) {
  Require(!running(), "the runner is already running something");
  state_->running = true;
  state_->stopping = false;
  state_->reset.reset();
  // The new thread blocks in State::Run until the first HandOver, so code_thread is set before the
  // code can ask for it.
  state_->thread = std::thread([this, code = std::move(code)] { state_->Run(code); });
  state_->code_thread = state_->thread.get_id();
}

void Runner::Start(std::function<void()> code) {
  Prepare(std::move(code));
  RunUntilIdle();
}

void Runner::RunUntilIdle() {
  state_->ResetIdle();
  // Idleness with actions still queued is no reason to pause, as NoteEmptyPoll will run the next
  // one and the code goes on.
  state_->Resume(kBusyLimit, [this] { return state_->Idle() && state_->idle_actions.empty(); });
  if (running() && !state_->Idle()) Violation("ten minutes passed and input was not awaited");
}

void Runner::RunFor(Microseconds duration) { state_->Resume(duration, nullptr); }

bool Runner::RunUntil(const std::function<bool()>& condition, Microseconds limit) {
  if (condition()) return true;
  bool met = false;
  state_->Resume(limit, [&] { return met = condition(); });
  // The code may have ended without another Wait to test the condition, so it is asked once more.
  return met || condition();
}

void Runner::LimitWaitForAnimations(size_t polls) { state_->animated_polls = polls; }

void Runner::Stop() {
  state_->idle_actions.clear();
  // The code wakes inside Wait, sees this flag and throws Unwind. A later Wait throws again should
  // the code have caught it.
  state_->stopping = true;
  state_->Resume(0, nullptr);
}

bool Runner::running() const { return state_->running; }
std::optional<EFI_RESET_TYPE> Runner::reset() const { return state_->reset; }

void Runner::WhenIdle(std::function<void()> action) {
  state_->idle_actions.push_back(std::move(action));
}

void Runner::Deliver() {
  state_->ResetIdle();
  // Input given on the code's own thread, as by an idle action, must not try to resume the code
  // that is already running.
  if (!state_->OnCodeThread()) RunUntilIdle();
}

void Runner::NoteActivity() { state_->quiet_polls = 0; }

void Runner::NoteEmptyPoll() {
  State& state = *state_;
  ++state.polls;
  ++state.quiet_polls;
  if (state.Idle() && !state.idle_actions.empty()) {
    // The action leaves the queue before it runs, so it may queue others, and the reset gives the
    // code a fresh count to react in.
    const std::function<void()> action = std::move(state.idle_actions.front());
    state.idle_actions.pop_front();
    state.ResetIdle();
    action();
  }
  // With no code thread there is no test to return to. At a millisecond a poll, this is about 100
  // seconds of fake time.
  if (!running() && state.polls > kHangPolls) {
    state.ResetIdle();
    Violation("input is awaited that nobody is left to give");
    throw Hang{};
  }
  Wait(kPollTime);
}

void Runner::Wait(Microseconds duration) {
  State& state = *state_;
  Clock& clock = Firmware::Get().clock();
  // Destructors may wait while Unwind or another exception passes through them. A second throw
  // there would end the program, so time just moves on.
  if (!state.OnCodeThread() || std::uncaught_exceptions() > 0) return clock.Advance(duration);
  const Microseconds end = clock.now() + duration;
  do {
    // Stops at the deadline if that comes first. With now 100, a duration of 50 and a deadline of
    // 120, it advances 20, hands over, and covers the other 30 after Resume has set a new
    // deadline.
    clock.Advance(std::clamp(state.deadline, clock.now(), end) - clock.now());
    if (clock.now() >= state.deadline || (state.pause_when && state.pause_when())) {
      if (!state.stopping) state.HandOver(false);
      // Tested again because Stop can set the flag while the code is parked in HandOver.
      if (state.stopping) throw Unwind{};
    }
  } while (clock.now() < end);
}

}  // namespace vorq::fake
