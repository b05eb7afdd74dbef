// The daily gift's decisions on values: when a window gives way to a new one, the new window's
// dates, which day can be taken, and what taking a day pays.
#include "match/rules/daily_gift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/date_text.h"
#include "tests/support/scoped_time_zone.h"

namespace fs {
namespace {

using test::ScopedTimeZone;

// In a POSIX zone string the offset is what must be added to local time to reach UTC, so -1 means
// one hour ahead of it. Summer time runs from the last Sunday in March to the last Sunday in
// October, and the switch back comes at 03:00 local time.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// A text that does not parse fails the test here and yields 0, so the test runs on to its other
// cases. The tests set their zone before the first call, because the dates are written as local
// time.
std::time_t At(const char* text) {
  std::optional<std::time_t> t = DateText_Parse(text);
  EXPECT_TRUE(t.has_value()) << text;
  return t.value_or(0);
}

// The comparison is strict: with now at 10:00:00, a day 7 of 09:59:59 is due and one of 10:00:00
// is not. Text that cannot be parsed counts as passed, so an empty or impossible date leads to a
// new window.
TEST(DailyGiftRules, GivenDay7sDate_ThenANewWindowIsDueOnlyOnceItHasPassedOrCannotBeRead) {
  ScopedTimeZone utc("UTC0");
  std::time_t now = At("11.01.2026 10:00:00");
  struct Case {
    const char* day7;
    bool due;
  } cases[] = {
      {"11.01.2026 09:59:59", true},
      {"11.01.2026 10:00:00", false},  // not earlier than now
      {"11.01.2026 10:00:01", false},
      {"10.12.2027 10:00:00", false},
      {"", true},                        // missing
      {"1/11/2026 9:59:59 AM", true},    // another form
      {"31.02.2026 10:00:00", true},     // no such date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day7);
    EXPECT_EQ(DailyGift_NewWindowDue(c.day7, now), c.due);
  }
}

// Days 2 to 7 are counted from now and not from day 1, which lies one second earlier. With now at
// 05.03 00:00:00, day 1 is 04.03 23:59:59 while day 2 is 06.03 00:00:00, not 05.03 23:59:59.
TEST(DailyGiftRules, GivenANewWindow_ThenDay1IsOneSecondBeforeNowAndDayKIsKMinus1DaysLater) {
  ScopedTimeZone utc("UTC0");
  struct Case {
    const char* now;
    std::array<const char*, 7> days;
  } cases[] = {
      {"11.01.2026 10:00:05",
       {"11.01.2026 10:00:04", "12.01.2026 10:00:05", "13.01.2026 10:00:05", "14.01.2026 10:00:05",
        "15.01.2026 10:00:05", "16.01.2026 10:00:05", "17.01.2026 10:00:05"}},
      // The first second after midnight: day 1 falls on the day before.
      {"05.03.2026 00:00:00",
       {"04.03.2026 23:59:59", "06.03.2026 00:00:00", "07.03.2026 00:00:00", "08.03.2026 00:00:00",
        "09.03.2026 00:00:00", "10.03.2026 00:00:00", "11.03.2026 00:00:00"}},
      // Across a month's and a leap year's end.
      {"27.02.2028 23:30:00",
       {"27.02.2028 23:29:59", "28.02.2028 23:30:00", "29.02.2028 23:30:00", "01.03.2028 23:30:00",
        "02.03.2028 23:30:00", "03.03.2028 23:30:00", "04.03.2028 23:30:00"}},
      {"28.12.2026 12:00:00",
       {"28.12.2026 11:59:59", "29.12.2026 12:00:00", "30.12.2026 12:00:00", "31.12.2026 12:00:00",
        "01.01.2027 12:00:00", "02.01.2027 12:00:00", "03.01.2027 12:00:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    std::array<std::string, 7> window = DailyGift_NewWindow(At(c.now));
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(window[i], c.days[i]) << "day " << i + 1;
  }
}

// Days must be stepped on the calendar, not as blocks of 86400 seconds, because the day of a clock
// change has 23 or 25 hours.
TEST(DailyGiftRules, GivenAClockChangeInTheWindow_ThenEveryDayKeepsTheStartsTimeOfDay) {
  ScopedTimeZone cet(kCentralEurope);  // clocks forward on 29.03.2026, back on 25.10.2026
  // From 27.03 10:00 to 29.03 10:00 only 47 hours pass, so adding 48 would give 11:00.
  std::array<std::string, 7> spring = DailyGift_NewWindow(At("27.03.2026 10:00:00"));
  EXPECT_EQ(spring[2], "29.03.2026 10:00:00");
  EXPECT_EQ(spring[6], "02.04.2026 10:00:00");
  // The 25th lasts 25 hours, so adding 24 to 24.10 23:30 would give 22:30.
  std::array<std::string, 7> autumn = DailyGift_NewWindow(At("24.10.2026 23:30:00"));
  EXPECT_EQ(autumn[1], "25.10.2026 23:30:00");
  EXPECT_EQ(autumn[6], "30.10.2026 23:30:00");
}

// Only the day number is compared; month, year and time of day play no part, so a date of
// 03.01.2026 still matches on 03.06.2031. A nonzero mark blocks the day, and so does a date that
// cannot be read.
TEST(DailyGiftRules, GivenADayDate_ThenItIsTakeableOnItsDayOfTheMonthAloneWhileNotTaken) {
  ScopedTimeZone utc("UTC0");
  struct Case {
    const char* name;
    const char* date;
    int32_t taken;
    const char* now;
    bool takeable;
  } cases[] = {
      {"its very day", "03.01.2026 10:00:00", 0, "03.01.2026 23:59:59", true},
      {"earlier that day", "03.01.2026 10:00:00", 0, "03.01.2026 00:00:00", true},
      {"another month", "03.01.2026 10:00:00", 0, "03.12.2026 08:00:00", true},
      {"another year", "03.01.2026 10:00:00", 0, "03.06.2031 08:00:00", true},
      {"the day before", "03.01.2026 10:00:00", 0, "02.01.2026 23:59:59", false},
      {"the day after", "03.01.2026 10:00:00", 0, "04.01.2026 00:00:00", false},
      {"taken", "03.01.2026 10:00:00", 1, "03.01.2026 12:00:00", false},
      {"any mark counts as taken", "03.01.2026 10:00:00", 2, "03.01.2026 12:00:00", false},
      {"missing", "", 0, "03.01.2026 12:00:00", false},
      {"another form", "1/3/2026 10:00:00 AM", 0, "03.01.2026 12:00:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DailyGift_Takeable(c.date, c.taken, At(c.now)), c.takeable);
  }
}

TEST(DailyGiftRules, GivenADayTaken_ThenItPays1000AndTheSeventhOfAFullWindow7000More) {
  // The marks are those from before the take, so the day being taken is still 0. The bonus needs
  // day 7 itself with days 1 to 6 marked: 500 + 1000 = 1500, then 1500 + 7000 = 8500. Filling the
  // last gap with day 6 earns none.
  std::array<int32_t, 7> none{}, sixTaken{1, 1, 1, 1, 1, 1, 0}, oneMissed{1, 1, 0, 1, 1, 1, 0};
  struct Case {
    const char* name;
    std::array<int32_t, 7> taken;
    int day;
    int32_t afterDay, afterBonus;
    bool bonus;
  } cases[] = {
      {"day 3", none, 3, 1500, 1500, false},
      {"day 7 completes the window", sixTaken, 7, 1500, 8500, true},
      {"day 7 with day 3 missed", oneMissed, 7, 1500, 1500, false},
      {"day 6 with all others taken", {1, 1, 1, 1, 1, 0, 1}, 6, 1500, 1500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiftPayment pay = DailyGift_Take(500, c.taken, c.day);
    EXPECT_EQ(pay.afterDay, c.afterDay);
    EXPECT_EQ(pay.afterBonus, c.afterBonus);
    EXPECT_EQ(pay.bonus, c.bonus);
  }
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Adding 1000 to a balance 500 below the limit would overflow, so the sum stops at the limit,
  // and the bonus leaves it there.
  GiftPayment top = DailyGift_Take(kMax - 500, sixTaken, 7);
  EXPECT_EQ(top.afterDay, kMax);
  EXPECT_EQ(top.afterBonus, kMax);
}

}  // namespace
}  // namespace fs
