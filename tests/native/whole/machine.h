// A fully fitted board, and what must hold of it whatever has been done to it.
#pragma once

#include <cstddef>
#include <vector>

#include "contracts/post_manager.h"
#include "support/setup_fixture.h"

namespace vorq::test {

// A number from the environment, by which a run is made longer or repeated.
size_t Knob(const char* name, size_t otherwise);

// The cases of a sweep that one of its `parts` takes: a sample of about `sample` for all parts
// together, or with VORQ_SWEEP_STEP=n every nth case.
std::vector<size_t> CasesOf(size_t count, size_t sample, size_t part = 0, size_t parts = 1);

class Machine : public SetupFixture {
 public:
  Machine();
  virtual ~Machine() = default;

  // Reboots, fits the board's drivers and loads ours. POST has not begun.
  void Restart();
  void StartPost();
  // Goes on to Advanced Mode if setup opens on another page.
  void EnterAdvancedMode();

  bool Running();
  // BootOrder names each option once, and each is still what it was, but for being active.
  void ExpectOptionsIntact();
  void ExpectNextStartBoots();

 protected:
  // What a fixture fits to the board besides, before ours is loaded.
  virtual void FitMore() {}

 private:
  std::vector<Bytes> options_;
  PostManagerProtocol* post_manager_ = nullptr;
};

}  // namespace vorq::test
