/*
 * Splits a time point into whole seconds, which the C library breaks down into local calendar
 * fields, and a remainder in ten-thousandths, then prints both as one string of digits.
 */
#include "shell/services/record_date.h"

#include <cstdio>
#include <ctime>

namespace fs {

std::string RecordDate_Format(std::chrono::system_clock::time_point t) {
  using TenThousandths = std::chrono::duration<int64_t, std::ratio<1, 10000>>;
  // Rounding down, not towards zero, keeps the remainder within 0..9999 for times before 1970 too.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
  const auto fraction = std::chrono::floor<TenThousandths>(t - seconds).count();
  const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
  std::tm tm{};
  if (!localtime_r(&whole, &tm)) return {};
  const int year = tm.tm_year + 1900;
  if (year < 0 || year > 9999) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%04d", year, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec, int(fraction));
  return buf;
}

}  // namespace fs
