/*
 * Converts between moments and fixed-width local-time text, and moves moments by calendar days,
 * using the C library's broken-down time. Parsing checks shape, then ranges, then the calendar
 * date, before mktime sees the fields.
 */
#include "common/date_text.h"

#include <cstdio>

namespace fs {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, as it indexes the table; the parser checks that first.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number written in text[pos, pos + width), all digits; -1 otherwise.
int Digits(std::string_view text, size_t pos, size_t width) {
  // The -1 for a non-digit falls below each lower bound in the parser, so "1x" as a day fails
  // there.
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string DateText_Format(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  int year = tm.tm_year + 1900;
  // A year outside 0..9999 would not fit the four-digit field.
  if (year < 0 || year > 9999) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, year, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<std::time_t> DateText_Parse(std::string_view text) {
  // dd.MM.yyyy HH:mm:ss
  // 0123456789012345678
  if (text.size() != 19 || text[2] != '.' || text[5] != '.' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
  int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (day < 1 || month < 1 || month > 12 || year < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return std::nullopt;
  // mktime would accept 30.02.2026 and carry it over to 2 March, so the day is checked here.
  if (day > DaysInMonth(year, month)) return std::nullopt;

  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets the C library work out whether daylight saving applies; the zero from `tm{}` would claim
  // standard time.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == std::time_t(-1)) return std::nullopt;
  return t;
}

std::time_t DateText_AddDays(std::time_t t, int days) {
  if (days == 0) return t;  // a time in a repeated hour stays the very moment it was
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return t + std::time_t(days) * 86400;
  // The day may leave its month, as mktime carries it: 30 January plus 3 days is day 33, which
  // becomes 2 February.
  tm.tm_mday += days;
  tm.tm_isdst = -1;  // the target day's own offset, so the wall-clock time is kept
  std::time_t moved = std::mktime(&tm);
  return moved == std::time_t(-1) ? t + std::time_t(days) * 86400 : moved;
}

std::optional<double> DateText_WallSeconds(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor rounds down before 1970 too, keeping the fraction in [0, 1): -0.25 s splits into -1 and
  // 0.75.
  auto whole = floor<seconds>(t);
  std::time_t tt = system_clock::to_time_t(time_point_cast<system_clock::duration>(whole));
  std::tm tm{};
  if (!localtime_r(&tt, &tm)) return std::nullopt;
  double fraction = duration<double>(t - whole).count();
  return double(timegm(&tm)) + fraction;
}

}  // namespace fs
