// Makes firmware calls fail. A boot or runtime service goes by its name ("SetVariable"), a
// protocol member by its device and name ("File.Write", "Hii.GetString", "Display.Blt").
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uefi/abi/types.h"

namespace vorq::fake {

// Stands for every service that can fail.
inline constexpr std::string_view kAnyService = "*";

class Faults {
 public:
  // Fails the nth call from now, counting from 1.
  void Fail(std::string_view service, EFI_STATUS status, size_t nth = 1);
  // Fails the nth call from now and every later one.
  void FailFrom(std::string_view service, EFI_STATUS status, size_t nth = 1);
  // Throws Reset in place of the nth call from now.
  void CutPowerAt(std::string_view service, size_t nth = 1);
  // Does `action` before the nth call from now, which then goes on; say, a drive is pulled out.
  void Before(std::string_view service, std::function<void()> action, size_t nth = 1);
  void Clear();

  size_t calls(std::string_view service) const;
  // The service that a fault last struck, or nothing. A sweep over nth ends when none strikes.
  const std::string& struck() const { return struck_; }

  // For services: counts a call and says what it must fail with.
  std::optional<EFI_STATUS> Check(std::string_view service);

 private:
  struct Rule {
    std::string service;
    size_t first_call;
    bool lasting;
    std::optional<EFI_STATUS> status;  // Nothing cuts the power, unless there is an action.
    std::function<void()> action;
  };

  std::vector<Rule> rules_;
  std::map<std::string, size_t, std::less<>> calls_;
  size_t all_calls_ = 0;
  std::string struck_;
};

}  // namespace vorq::fake
