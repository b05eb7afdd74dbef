#include "auction/rules/simulate.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "auction/rules/card_choice.h"
#include "common/trick_log.h"
#include "table/rules/trick.h"

namespace fs {

namespace {
constexpr int kRoom = 2 * kHandSize + 1;
}  // namespace

TrickPlayResult Simulate_TrickPlay(const DealHands& hands, Suit trump, int leaderSeat) {
  const auto& deck = Deck_Standard();

  // The hands as card values, in hand order, with room behind them for the removal below.
  std::array<std::array<Card, kRoom>, 4> held{};
  std::array<int, 4> count{};
  int tricks = kHandSize;
  for (int s = 0; s < 4; ++s) {
    const std::vector<int>& ids = hands.hands[s];
    count[s] = std::min<int>(int(ids.size()), kHandSize);
    for (int i = 0; i < count[s]; ++i) held[s][i] = deck[ids[i]];
    tricks = std::min(tricks, count[s]);
  }

  TrickPlayResult result;
  int leader = (leaderSeat >= 1 && leaderSeat <= 4) ? leaderSeat : 1;
  std::array<Card, 4> table{};
  std::array<PlayOrderList, 4> log{};

  for (int t = 0; t < tricks; ++t) {
    for (int k = 0; k < 4; ++k) {
      const int seat = (leader - 1 + k) % 4 + 1;
      std::array<Card, kRoom>& hand = held[seat - 1];
      int& n = count[seat - 1];
      const int pick = CardChoice_Find(std::span<const Card>(hand.data(), size_t(n)),
                                       std::span<const Card>(table.data(), size_t(k)), trump);
      const Card card = hand[pick];
      // Remove the card, keeping the hand order of the rest: a fixed-size copy of the cards
      // behind it, one place forward (the hand's spare room absorbs the overrun).
      const std::array<Card, kRoom> before = hand;
      std::memcpy(&hand[pick], &before[pick + 1], sizeof(Card) * kHandSize);
      --n;
      table[k] = card;
      log[k] = PlayOrderList{seat, card.suit, card.value};
    }
    const int winner = log[Trick_WinnerIndex(log, trump)].player;
    result.taken[winner - 1] += Trick_Points(table);
    result.lastTrickWinner = winner;
    leader = winner;
  }
  return result;
}

}  // namespace fs
