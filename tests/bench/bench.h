// For a <name>_bench.cpp, whose main() measures figures and reports them.
#pragma once

#include <functional>
#include <string_view>

namespace vorq::bench {

// How many times as long `work` takes as `reference`: the median over rounds in which the two take
// turns, in processor time, so that a busy machine disturbs it little.
double TimeRatio(const std::function<void()>& work, const std::function<void()>& reference);

// A figure is good when it is at most its bound.
void Report(std::string_view name, double value, double bound);

}  // namespace vorq::bench
