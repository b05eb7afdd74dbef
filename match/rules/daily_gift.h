// The seven-day daily gift's decisions: when a window of seven days is replaced by a new one,
// which day can be taken now, the new window's dates, and what taking a day pays.
//
// A window is seven day dates, stored as date texts (common/date_text.h) beside a taken flag per
// day (0 not taken). A day can be taken on the date whose day of the month is its own: only the
// day of the month is compared, not the month or the year, so a window of 1 to 7 January lets
// day 3 be taken on 3 December too. A day date that cannot be read back (missing, or written in
// another form) never lets its day be taken; only an unreadable day 7 starts a new window, so
// the days of a window that were taken are never freed again by a damaged date.
//
// Gold: 1000 a day, and 7000 more when the seventh day completes a window whose six other days
// were all taken. Balances are 32-bit: a payment stops at the largest balance instead of wrapping
// (common/saturating.h).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace fs {

inline constexpr int kGiftDays = 7;
inline constexpr int32_t kGiftDayGold = 1000;
inline constexpr int32_t kGiftBonusGold = 7000;

// Whether opening the gift now replaces the window: day 7's date is earlier than now (to the
// second), or cannot be read.
bool DailyGift_NewWindowDue(std::string_view day7Date, std::time_t now);

// The dates of a window started now, day 1 first: day 1 is one second before now, day k (2..7)
// now plus k - 1 days at now's local time of day (common/date_text.h's DateText_AddDays: across a
// clock change the wall-clock time is kept, and a time the clocks skip that day comes out an hour
// away, on the same date). So a window started in the first second after midnight has its day 1
// on the previous date, and nothing can be taken on the date it starts.
std::array<std::string, kGiftDays> DailyGift_NewWindow(std::time_t now);

// Whether a day can be taken now: its date reads back, falls on now's day of the month (local
// time), and its flag is 0.
bool DailyGift_Takeable(std::string_view dayDate, int32_t taken, std::time_t now);

struct GiftPayment {
  int32_t afterDay = 0;    // the balance with the day's 1000
  int32_t afterBonus = 0;  // with the bonus too when it is due; afterDay otherwise
  bool bonus = false;      // the day completes the window
};

// Taking day 1..7 from `balance`, with `taken` the flags before it: the bonus is due when the day
// is 7 and the six others are all taken (any non-zero flag counts as taken).
GiftPayment DailyGift_Take(int32_t balance, const std::array<int32_t, kGiftDays>& taken, int day);

}  // namespace fs
