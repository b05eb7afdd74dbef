/*
 * Decides the daily gift purely from the date texts, flags, balance and time passed in; storing
 * the new window, the flag and the gold is left to the caller.
 */
#include "match/rules/daily_gift.h"

#include "common/date_text.h"
#include "common/saturating.h"

namespace fs {
namespace {

// The local day of the month of `t`, 0 when the C library cannot convert it.
int DayOfMonth(std::time_t t) {
  std::tm tm{};
  return localtime_r(&t, &tm) ? tm.tm_mday : 0;
}

}  // namespace

bool DailyGift_NewWindowDue(std::string_view day7Date, std::time_t now) {
  std::optional<std::time_t> day7 = DateText_Parse(day7Date);
  return !day7 || *day7 < now;
}

std::array<std::string, kGiftDays> DailyGift_NewWindow(std::time_t now) {
  std::array<std::string, kGiftDays> dates;
  dates[0] = DateText_Format(now - 1);
  for (int k = 2; k <= kGiftDays; ++k) dates[size_t(k - 1)] = DateText_Format(DateText_AddDays(now, k - 1));
  return dates;
}

bool DailyGift_Takeable(std::string_view dayDate, int32_t taken, std::time_t now) {
  if (taken != 0) return false;
  std::optional<std::time_t> day = DateText_Parse(dayDate);
  if (!day) return false;
  int dayOfMonth = DayOfMonth(*day);
  // The test against 0 keeps two failed conversions from counting as the same day.
  return dayOfMonth != 0 && dayOfMonth == DayOfMonth(now);
}

GiftPayment DailyGift_Take(int32_t balance, const std::array<int32_t, kGiftDays>& taken, int day) {
  GiftPayment pay;
  pay.afterDay = Sat_Add(balance, kGiftDayGold);
  pay.bonus = day == kGiftDays;
  // Only the flags of days 1 to 6 are looked at, since day 7 is the one being taken. With all six
  // set, a balance of 500 becomes 1500, then 8500 with the bonus.
  for (int k = 1; k < kGiftDays; ++k) pay.bonus = pay.bonus && taken[size_t(k - 1)] != 0;
  pay.afterBonus = pay.bonus ? Sat_Add(pay.afterDay, kGiftBonusGold) : pay.afterDay;
  return pay;
}

}  // namespace fs
