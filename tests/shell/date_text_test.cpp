// The stored date text: its exact form, strict parsing and whole-day steps in local time.
#include "common/date_text.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace fs {
namespace {

// Sets the process time zone for one test and puts the previous one back.
using fs::test::ScopedTimeZone;

// Central Europe: clocks forward on 29.03.2026 at 02:00, back on 25.10.2026 at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DateTextTest, GivenMoments_ThenFormattedAsDayMonthYearAndTwentyFourHourTime) {
  // The expected texts are UTC, so the zone is pinned first; otherwise they would depend on the
  // machine's own zone. Both directions are checked for each pair.
  ScopedTimeZone utc("UTC0");
  struct Case {
    const char* name;
    std::time_t t;
    const char* text;
  };
  const Case cases[] = {
      {"epoch", 0, "01.01.1970 00:00:00"},
      {"last second of a year", 1767225599, "31.12.2025 23:59:59"},
      {"leap day noon", 1709208000, "29.02.2024 12:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateText_Format(c.t), c.text);
    EXPECT_EQ(DateText_Parse(c.text), c.t);
  }
}

TEST(DateTextTest, GivenLocalTimeZone_ThenTextIsLocalTime) {
  // POSIX zone strings count the offset westwards, so -3 means three hours ahead of UTC, and
  // moment 0 reads 03:00:00.
  ScopedTimeZone istanbul("<+03>-3");
  EXPECT_EQ(DateText_Format(0), "01.01.1970 03:00:00");
  EXPECT_EQ(DateText_Parse("01.01.1970 03:00:00"), std::time_t(0));
}

TEST(DateTextTest, GivenMalformedText_ThenNotParsed) {
  ScopedTimeZone utc("UTC0");
  // The entries break the form (field width, separators, stray characters at either end) or the
  // calendar and clock ranges. 29.02.1900 fails because 1900 divides by 100 but not by 400, and a
  // 60th second is refused too.
  const char* cases[] = {
      "",
      "01.01.2026",
      "1.01.2026 00:00:00",
      "01.01.2026 0:00:00",
      "01/01/2026 00:00:00",
      "1/1/2026 11:59:59 PM",
      "2026-01-01 00:00:00",
      "01.01.2026T00:00:00",
      "01.01.2026 00:00:00 ",
      " 01.01.2026 00:00:00",
      "01.01.2026 00:00:0x",
      "+1.01.2026 00:00:00",
      "00.01.2026 00:00:00",
      "32.01.2026 00:00:00",
      "31.04.2026 00:00:00",
      "29.02.2025 00:00:00",
      "29.02.1900 00:00:00",
      "01.00.2026 00:00:00",
      "01.13.2026 00:00:00",
      "01.01.0000 00:00:00",
      "01.01.2026 24:00:00",
      "01.01.2026 23:60:00",
      "01.01.2026 23:59:60",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    EXPECT_FALSE(DateText_Parse(text).has_value());
  }
  EXPECT_TRUE(DateText_Parse("29.02.2000 00:00:00").has_value());  // a leap year by the 400 rule
}

TEST(DateTextTest, GivenDaysAddedAcrossClockChanges_ThenTimeOfDayIsKept) {
  ScopedTimeZone cet(kCentralEurope);
  const std::time_t start = *DateText_Parse("27.03.2026 23:30:00");
  const char* expected[] = {"27.03.2026 23:30:00", "28.03.2026 23:30:00", "29.03.2026 23:30:00",
                            "30.03.2026 23:30:00", "31.03.2026 23:30:00", "01.04.2026 23:30:00",
                            "02.04.2026 23:30:00"};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    // Adding 86400 seconds per day would fail from k = 2 on: 28.03 23:30 plus 24 hours is 30.03
    // 00:30 once the clocks have gone forward. The run also crosses the end of March.
    EXPECT_EQ(DateText_Format(DateText_AddDays(start, k)), expected[k]);
  }
  // The day the clocks go forward is 23 hours long.
  EXPECT_EQ(DateText_AddDays(start, 2) - DateText_AddDays(start, 1), 23 * 3600);

  const std::time_t autumn = *DateText_Parse("24.10.2026 12:00:00");
  EXPECT_EQ(DateText_Format(DateText_AddDays(autumn, 1)), "25.10.2026 12:00:00");
  // Noon on 24.10 is 10:00 UTC in summer time and noon on 25.10 is 11:00 UTC in winter time, hence
  // 25 hours.
  EXPECT_EQ(DateText_AddDays(autumn, 1) - autumn, 25 * 3600);
  EXPECT_EQ(DateText_Format(DateText_AddDays(autumn, -30)), "24.09.2026 12:00:00");
  EXPECT_EQ(DateText_AddDays(autumn, 0), autumn);
}

TEST(DateTextTest, GivenTimeTheClocksSkip_WhenDaysAdded_ThenAnHourAwayOnTheTargetDay) {
  ScopedTimeZone cet(kCentralEurope);
  const std::time_t before = *DateText_Parse("28.03.2026 02:30:00");
  const std::string text = DateText_Format(DateText_AddDays(before, 1));
  // 02:30 does not exist on 29.03. Read with the winter offset it is 01:30 UTC, shown as 03:30;
  // with the summer offset it is 00:30 UTC, shown as 01:30. Either is accepted, but the day must
  // be the target day.
  EXPECT_TRUE(text == "29.03.2026 03:30:00" || text == "29.03.2026 01:30:00") << text;
}

}  // namespace
}  // namespace fs
