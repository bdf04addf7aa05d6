#include "fake/faults.h"

#include <exception>

#include "fake/firmware.h"

namespace vorq::fake {

void Faults::Fail(std::string_view service, EFI_STATUS status, size_t nth) {
  rules_.push_back({std::string(service), calls(service) + nth, false, status});
}

void Faults::FailFrom(std::string_view service, EFI_STATUS status, size_t nth) {
  rules_.push_back({std::string(service), calls(service) + nth, true, status});
}

void Faults::CutPowerAt(std::string_view service, size_t nth) {
  rules_.push_back({std::string(service), calls(service) + nth, false, std::nullopt});
}

void Faults::Before(std::string_view service, std::function<void()> action, size_t nth) {
  rules_.push_back(
      {std::string(service), calls(service) + nth, false, std::nullopt, std::move(action)});
}

void Faults::Clear() {
  rules_.clear();
  struck_.clear();
}

size_t Faults::calls(std::string_view service) const {
  if (service == kAnyService) return all_calls_;
  const auto count = calls_.find(service);
  return count == calls_.end() ? 0 : count->second;
}

std::optional<EFI_STATUS> Faults::Check(std::string_view service) {
  auto count = calls_.find(service);
  if (count == calls_.end()) count = calls_.emplace(service, 0).first;
  ++count->second;
  ++all_calls_;
  if (std::uncaught_exceptions() > 0) return std::nullopt;
  for (const Rule& rule : rules_) {
    if (rule.service != service && rule.service != kAnyService) continue;
    const size_t call = calls(rule.service);
    if (call < rule.first_call || (call > rule.first_call && !rule.lasting)) continue;
    struck_ = service;
    if (rule.action) {
      rule.action();
      continue;
    }
    if (!rule.status) throw Reset{EfiResetShutdown};
    return rule.status;
  }
  return std::nullopt;
}

}  // namespace vorq::fake
