// The screen modes that the board offers, for tests that run once in each.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vorq::test {

struct ScreenMode {
  uint32_t width;
  uint32_t height;
};

inline constexpr ScreenMode kScreenModes[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};

// "1024x768": a test's name in the mode that it runs in.
inline std::string ScreenModeName(const testing::TestParamInfo<ScreenMode>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace vorq::test
