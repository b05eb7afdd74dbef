// The full-engine autoplay: whole deals through the real table scene on the simulated clock, seat 1
// driven through the mouse input, every invariant checked each frame. items_per_second = deals/s.
#include <benchmark/benchmark.h>

#include "shell/autoplay.h"

namespace {

void BM_AutoplayDeals(benchmark::State& state) {
  const int deals = int(state.range(0));
  uint64_t seed = 1;
  for (auto _ : state) {
    fs::AutoplayOptions options;
    options.deals = deals;
    options.seed = seed++;
    options.drag = state.range(1) != 0;
    fs::AutoplayResult r = fs::Autoplay_Run(options);
    if (!r.ok) {
      state.SkipWithError(r.failure.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * deals);
}

}  // namespace

BENCHMARK(BM_AutoplayDeals)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
