/*
 * Scores one deal from its record, names the stored keys the scores go under, and tests for the
 * match end. It reads and writes no storage itself.
 */
#include "match/rules/scoring.h"

#include <algorithm>
#include <string_view>

namespace fs {

DealScore Score_Deal(const DealRecord& deal) {
  DealScore out{};
  for (int seat = 1; seat <= 4; ++seat) {
    size_t i = size_t(seat - 1);
    // The bonus and declarations do not rescue a seat other than the declarer with no card points:
    // 0 taken, the last trick and 100 declared make 120 here, yet the seat gets 0 below.
    int score = deal.taken[i] + (seat == deal.lastTrickWinner ? kLastTrickBonus : 0) + deal.declared[i];
    if (seat == deal.declarer) {
      bool made = score >= deal.contract;
      // Against a contract of 150, a whole score of 150 is kept, while 149 gives -150.
      out.slot[i] = made ? score : -deal.contract;
      out.totalDelta[i] = out.slot[i];
    } else if (deal.taken[i] < 1) {
      out.slot[i] = 0;
      out.totalDelta[i] = 0;
    } else {
      out.slot[i] = score;
      out.totalDelta[i] = score;
    }
  }
  return out;
}

std::string Score_SlotKey(int seat, int dealIndex) {
  static constexpr std::string_view kSlotNames[kDealSlots] = {"first", "second", "third",
                                                              "fourtht", "fifth", "sixth"};
  if (seat < 1 || seat > 4 || dealIndex < 0 || dealIndex >= kDealSlots) return {};
  std::string key = "p";
  key += char('0' + seat);
  key += kSlotNames[dealIndex];
  return key;
}

std::string Score_TotalKey(int seat) {
  if (seat < 1 || seat > 4) return {};
  std::string key = "player";
  key += char('0' + seat);
  key += "RemainingNumber";
  return key;
}

bool Match_IsFinished(int dealsScored, int dealsPerMatch, std::array<int, 4> totals) {
  if (dealsScored >= dealsPerMatch) return true;
  return std::any_of(totals.begin(), totals.end(), [](int t) { return t >= kMatchTargetTotal; });
}

}  // namespace fs
