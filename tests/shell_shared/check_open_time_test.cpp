// The open time: stored a day ahead on the local wall clock, and passed only once the clock is
// beyond it.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "shell/shared/check_open_time.h"
#include "tests/support/scoped_time_zone.h"

namespace fs {
namespace {

using namespace std::chrono;

// A local wall-clock moment in the current time zone, with a fraction of a second.
system_clock::time_point Local(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&tm)) + milliseconds(ms);
}

TEST(OpenTime, GivenAStartAt10h00m00s7_ThenTheStoredTimeIsTheNextDayAt10h00m00sAndPassesOnlyAfterIt) {
  for (const char* tz : {"UTC", "Europe/Istanbul", "America/New_York"}) {
    SCOPED_TRACE(tz);
    test::ScopedTimeZone zone(tz);
    std::optional<std::string> stored = OpenTime_Next(Local(2026, 12, 30, 10, 0, 0, 700));
    ASSERT_TRUE(stored);
    // 2026-12-31 10:00:00 on the wall clock, counted from 1970-01-01 00:00 on the wall clock.
    EXPECT_EQ(*stored, "1798711200");
    EXPECT_FALSE(OpenTime_HasPassed(*stored, Local(2026, 12, 31, 9, 59, 59, 999)));
    EXPECT_FALSE(OpenTime_HasPassed(*stored, Local(2026, 12, 31, 10, 0, 0))) << "equal is not passed";
    EXPECT_TRUE(OpenTime_HasPassed(*stored, Local(2026, 12, 31, 10, 0, 0, 1)));
    EXPECT_TRUE(OpenTime_HasPassed(*stored, Local(2027, 1, 2, 8, 0, 0)));
  }
}

TEST(OpenTime, GivenAStoredTextThatIsNotA64BitInteger_ThenTheTimeHasNotPassed) {
  auto later = Local(2030, 1, 1, 0, 0, 0);
  for (const char* text : {"", "abc", "1798711200x", " 1798711200", "1.5", "99999999999999999999", "+5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(OpenTime_HasPassed(text, later));
  }
  EXPECT_TRUE(OpenTime_HasPassed("-5", later));
}

}  // namespace
}  // namespace fs
