// The pieces of a hosted record's texts: lengths and cuts in UTF-16 units, and the 18-digit date.
#include <gtest/gtest.h>

#include <chrono>

#include "shell/services/record_date.h"
#include "shell/services/text_units.h"
#include "tests/support/scoped_time_zone.h"

namespace fs {
namespace {

// Two table-driven tests hand fixed inputs to the text-unit functions and the date formatter, and
// compare the results with values written out by hand. Each row puts its own label into the trace,
// so a failure names the row that broke. Repeat builds the long inputs from whole pieces, so a
// character of several bytes is never torn by the test itself.
std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

const std::string kEmoji = "\xF0\x9F\x82\xA1";  // U+1F0A1, a playing card: two units
// U+FFFD in UTF-8: three bytes, yet one UTF-16 unit.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(TextUnits, GivenTextsOfEveryKindOfCharacter_ThenLengthsAndCutsCountUtf16UnitsAndNeverSplitAPair) {
  struct Case {
    const char* name;
    std::string text;
    size_t units;
    size_t max;
    std::string cut;
  };
  // A pair is kept or dropped whole: 99 letters and a pair make 101 units, and a limit of 100
  // would fall inside the pair, so 99 units remain. Malformed input gives one replacement per bad
  // byte in these rows, even when the limit is not reached: ED A0 80 counts as 3 and comes back as
  // three replacements under a limit of 10.
  const Case cases[] = {
      {"empty", "", 0, 100, ""},
      {"exactly the limit", std::string(100, 'a'), 100, 100, std::string(100, 'a')},
      {"one over", std::string(101, 'a'), 101, 100, std::string(100, 'a')},
      {"an error text of 5001", std::string(5001, 'e'), 5001, 5000, std::string(5000, 'e')},
      {"Turkish letters are one unit each", Repeat("ğ", 101), 101, 100, Repeat("ğ", 100)},
      {"suit symbols are one unit each", Repeat("♠", 251), 251, 250, Repeat("♠", 250)},
      {"a pair that fits whole", std::string(98, 'a') + kEmoji, 100, 100, std::string(98, 'a') + kEmoji},
      {"a pair across the limit", std::string(99, 'a') + kEmoji, 101, 100, std::string(99, 'a')},
      {"pairs only, odd limit", Repeat(kEmoji, 6), 12, 11, Repeat(kEmoji, 5)},
      {"a name of ten with a pair at the end", "Oyuncu123" + kEmoji, 11, 10, "Oyuncu123"},
      {"limit zero", "abc", 3, 0, ""},
      {"a stray continuation byte", "a\x80" "b", 3, 10, "a" + kReplacement + "b"},
      {"a cut-off character", "ab\xC4", 3, 10, "ab" + kReplacement},
      {"an overlong form", "\xC0\xAF", 2, 10, kReplacement + kReplacement},
      {"a surrogate written as UTF-8", "\xED\xA0\x80", 3, 10, Repeat(kReplacement, 3)},
      {"U+FFFD itself is one unit", kReplacement + "x", 2, 1, kReplacement},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextUnits_Count(c.text), c.units);
    EXPECT_EQ(TextUnits_Cut(c.text, c.max), c.cut);
    // At most, not equal: a dropped pair can leave the result one unit short of the limit.
    EXPECT_LE(TextUnits_Count(TextUnits_Cut(c.text, c.max)), c.max);
  }
}

TEST(RecordDate, GivenAFixedClock_ThenTheDateIsEighteenDigitsOfLocalTimeWithTenThousandthsCut) {
  using namespace std::chrono;
  // 2024-03-07 09:05:03 UTC.
  const sys_seconds base = sys_days{year{2024} / 3 / 7} + hours{9} + minutes{5} + seconds{3};
  struct Case {
    const char* zone;
    system_clock::time_point t;
    const char* expected;
  };
  // The last four digits are ten-thousandths of a second: 4200 and 4299 microseconds both give
  // 0042. The zones are POSIX strings, whose sign runs backwards: <+03>-3 lies ahead of UTC, so
  // 09:05 becomes 12:05. In the 1969 row the time is half a second before the epoch; rounding
  // towards zero would land on second 0 with a negative fraction, so the second has to be rounded
  // down to 59, leaving 5000.
  const Case cases[] = {
      {"UTC0", base + microseconds{4200}, "202403070905030042"},
      {"UTC0", base + microseconds{4299}, "202403070905030042"},  // cut, not rounded
      {"UTC0", base + microseconds{999999}, "202403070905039999"},
      {"UTC0", base, "202403070905030000"},
      {"<+03>-3", base + microseconds{4200}, "202403071205030042"},  // local time, three hours ahead
      {"<-05>5", base - hours{10}, "202403061805030000"},            // the day before, locally
      {"UTC0", sys_days{year{2026} / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
       "202612312359599990"},
      {"UTC0", sys_days{year{1969} / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{500},
       "196912312359595000"},  // before 1970 the fraction still counts forwards
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.expected);
    test::ScopedTimeZone zone(c.zone);
    std::string date = RecordDate_Format(c.t);
    EXPECT_EQ(date, c.expected);
    EXPECT_EQ(date.size(), 18u);
  }
}

}  // namespace
}  // namespace fs
