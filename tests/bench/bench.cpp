#include "bench/bench.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace vorq::bench {
namespace {

constexpr size_t kRounds = 11;
constexpr std::clock_t kShortestSample = CLOCKS_PER_SEC / 50;

double TimeOneCall(const std::function<void()>& work) {
  const std::clock_t start = std::clock();
  std::clock_t elapsed = 0;
  size_t calls = 0;
  // Reading the clock is a system call, so it is done after ever longer batches.
  for (size_t batch = 1; elapsed < kShortestSample; batch *= 2) {
    for (size_t i = 0; i < batch; ++i) work();
    calls += batch;
    elapsed = std::clock() - start;
  }
  return static_cast<double>(elapsed) / static_cast<double>(calls);
}

}  // namespace

double TimeRatio(const std::function<void()>& work, const std::function<void()>& reference) {
  std::array<double, kRounds> ratios{};
  for (double& ratio : ratios) ratio = TimeOneCall(work) / TimeOneCall(reference);
  std::ranges::sort(ratios);
  return ratios[kRounds / 2];
}

void Report(std::string_view name, double value, double bound) {
  std::printf("figure %.*s %g %g\n", static_cast<int>(name.size()), name.data(), value, bound);
}

}  // namespace vorq::bench
