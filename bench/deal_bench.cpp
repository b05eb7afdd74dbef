// Throughput of the rules-level deal, of a whole deal played out by the computer rule, and of a
// whole deal from the deal to the scoring.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <span>

#include "auction/rules/auction_sim.h"
#include "auction/rules/simulate.h"
#include "common/card.h"
#include "common/random.h"
#include "match/rules/scoring.h"
#include "table/rules/deal.h"

namespace {

// One deal per iteration: the hands are emptied, the deck rebuilt, stacked for the game mode,
// shuffled and dealt. Argument: the game mode (1 Easy, 2 Normal, 3 Hard).
void BM_Deal(benchmark::State& state) {
  const int mode = int(state.range(0));
  fs::Rng rng(2024);
  fs::DealHands hands;
  for (auto _ : state) {
    fs::Deal_Build(mode, rng, hands);
    benchmark::DoNotOptimize(hands.hands[3].back());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Deal)->Arg(1)->Arg(2)->Arg(3);

// One deal dealt and played out: 20 tricks with all four seats on the computer card choice,
// winners and points decided per trick.
void BM_TrickPlayDeal(benchmark::State& state) {
  const int mode = int(state.range(0));
  fs::Rng rng(7);
  fs::DealHands hands;
  int deal = 0;
  for (auto _ : state) {
    fs::Deal_Build(mode, rng, hands);
    const fs::Suit trump = fs::kSuitsInDeckOrder[deal & 3];
    const fs::TrickPlayResult result = fs::Simulate_TrickPlay(hands, trump, 1 + (deal >> 2 & 3));
    benchmark::DoNotOptimize(result);
    ++deal;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrickPlayDeal)->Arg(1)->Arg(2)->Arg(3);

// One whole deal at the rules level: the deal, the auction with every seat on the computer rule,
// the declared combinations under the declarer's trump, twenty tricks led by the declarer and
// the deal's scoring. The dealer moves on every deal as at the table. Argument: the game mode.
void BM_RulesDeal(benchmark::State& state) {
  const int mode = int(state.range(0));
  fs::Rng rng(11);
  fs::DealHands hands;
  std::array<std::array<fs::Card, fs::kHandSize>, 4> cards{};
  const auto& deck = fs::Deck_Standard();
  int dealer = 4;
  for (auto _ : state) {
    fs::Deal_Build(mode, rng, hands);
    std::array<std::span<const fs::Card>, 4> held;
    for (size_t s = 0; s < 4; ++s) {
      const std::vector<int>& ids = hands.hands[s];
      const size_t n = std::min(ids.size(), cards[s].size());
      for (size_t i = 0; i < n; ++i) cards[s][i] = deck[size_t(ids[i])];
      held[s] = std::span<const fs::Card>(cards[s].data(), n);
    }
    const fs::AuctionOutcome auction = fs::Auction_Simulate(held, dealer, rng);
    const fs::TrickPlayResult play = fs::Simulate_TrickPlay(hands, auction.trump, auction.declarer);
    const fs::DealScore score = fs::Score_Deal(
        {play.taken, auction.declared, auction.declarer, auction.contract, play.lastTrickWinner});
    benchmark::DoNotOptimize(score);
    dealer = dealer % 4 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RulesDeal)->Arg(1)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();
