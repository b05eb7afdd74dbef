// The text form of a local date and time kept in the stored settings (the daily gift's day
// dates): "dd.MM.yyyy HH:mm:ss", local time, 24-hour clock, e.g. "30.12.2026 07:15:00".
//
// The writer and every reader use this one form, whatever the machine's locale. Parsing is
// strict: exactly that shape, a real calendar date, hours 00-23, minutes and seconds 00-59.
//
// Local time has a repeated hour when the clocks go back: a text in that hour parses to one of
// its two moments (the C library's choice), and a text naming a time the clocks skip parses to
// the moment the C library normalises it to.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace fs {

// "dd.MM.yyyy HH:mm:ss" of `t` in local time; "" when the C library cannot convert `t`.
std::string DateText_Format(std::time_t t);
// The moment named by a text of that form, read as local time; nullopt on anything malformed.
std::optional<std::time_t> DateText_Parse(std::string_view text);
// `t` moved by whole calendar days (negative: back), keeping its local time of day across
// daylight-saving changes: 23:30 stays 23:30 even when the day in between is 23 or 25 hours long.
// A time of day the clocks skip on the target day comes out normalised by the C library.
std::time_t DateText_AddDays(std::time_t t, int days);

// Seconds from 1970-01-01 00:00:00 to `t`, both read on the local wall clock, with no time-zone
// conversion (as if the local date and time were UTC), the fraction of a second kept; nullopt
// when the C library cannot give the local time of `t`.
std::optional<double> DateText_WallSeconds(std::chrono::system_clock::time_point t);

}  // namespace fs
