// Throughput of the rules-level deal, and of a whole deal played out by the computer rule.
#include <benchmark/benchmark.h>

#include "common/card.h"
#include "common/random.h"
#include "table/rules/deal.h"
#include "table/rules/simulate.h"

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

}  // namespace

BENCHMARK_MAIN();
