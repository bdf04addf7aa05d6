// The Gregorian calendar.
#pragma once

#include "uefi/abi/types.h"

namespace vorq::uefi {

inline constexpr int kMonthsPerYear = 12;
inline constexpr int kDaysPerWeek = 7;

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// January is 1. A number that is no month has the most days.
constexpr int DaysInMonth(int year, int month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// By Gauss's formula, in which a year begins with March. From 0 (Sunday) to 6, whatever the record
// holds.
constexpr int DayOfWeek(const EFI_TIME& date) {
  const bool is_before_march = date.Month <= 2;
  const int month = date.Month - 2 + (is_before_march ? kMonthsPerYear : 0);
  const int full_year = date.Year - (is_before_march ? 1 : 0);
  const int century = full_year / 100;
  const int year = full_year % 100;
  const int days = date.Day + (13 * month - 1) / 5 + year + year / 4 + century / 4 + 5 * century;
  return days % kDaysPerWeek;
}

}  // namespace vorq::uefi
