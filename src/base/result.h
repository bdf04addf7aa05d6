// Errors as values: Result<T> is a T or the status that says why there is none.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "base/fatal.h"
#include "base/status.h"

namespace vorq {

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(EFI_STATUS error) : status_(error) {
    Require(Failed(error), "a result without a value needs an error");
  }

  template <typename U = T>
    requires(std::is_convertible_v<U, T> && !std::is_same_v<std::remove_cvref_t<U>, EFI_STATUS> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : value_(std::in_place, std::forward<U>(value)) {}

  explicit operator bool() const { return value_.has_value(); }
  EFI_STATUS Status() const { return status_; }

  T& operator*() & { return Check(), *value_; }
  const T& operator*() const& { return Check(), *value_; }
  T operator*() && { return Check(), std::move(*value_); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }

  T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
  T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

 private:
  void Check() const { Require(value_.has_value(), "the value of a failed result was used"); }

  EFI_STATUS status_ = EFI_SUCCESS;
  std::optional<T> value_;
};

constexpr EFI_STATUS StatusOf(EFI_STATUS status) { return status; }
template <typename T>
EFI_STATUS StatusOf(const Result<T>& result) {
  return result.Status();
}

namespace internal {

constexpr void TakeValue(EFI_STATUS /*success*/) {}
template <typename T>
T TakeValue(Result<T>& result) {
  return *std::move(result);
}

}  // namespace internal
}  // namespace vorq

// Evaluates a Result or an EFI_STATUS. Returns its error from the calling function, or else yields
// its value.
#define TRY(...)                                                                 \
  ({                                                                             \
    auto tried = (__VA_ARGS__);                                                  \
    if (::vorq::Failed(::vorq::StatusOf(tried))) return ::vorq::StatusOf(tried); \
    ::vorq::internal::TakeValue(tried);                                          \
  })
