// The date of a hosted record: local time as 18 digits, "yyyyMMddHHmmssffff": year (4 digits),
// month, day, hour 00-23, minute, second (2 digits each) and ten-thousandths of a second
// (4 digits, cut, not rounded). 09:05:03.0042 on 7 March 2024 is "202403070905030042".
#pragma once

#include <chrono>
#include <string>

namespace fs {

// The record date of `t` in the process's local time zone; "" when the C library cannot give
// the local time of `t` or its year is not one of four digits.
std::string RecordDate_Format(std::chrono::system_clock::time_point t);

}  // namespace fs
