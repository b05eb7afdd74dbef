// What a frame costs while the game waits for the player: the table's start panel at rest, and
// seat 1's turn with nothing moving (the game waits for its card).
//
// The real program's road is run headless on the simulated clock: the settings in a real file,
// the game's services (the hosted database's embedded file, analytics) in a temporary data
// folder, the launch scene and the device check, then the table. Once the table rests, every
// iteration is one frame of 1/20 s, the rate the window's loop runs per-frame work at while
// nothing moves. Counters: allocations per frame, and the share of frames that drew.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "auction/auction_driver.h"
#include "auction/rules/card_choice.h"
#include "common/random.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/match_driver.h"
#include "shell/game_services.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/table_scene.h"
#include "table/drag_and_drop.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

// Every allocation of the program is counted. (GCC takes the replaced pair for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace fs;

constexpr float kBusyFrame = 1.0f / 60.0f;
constexpr float kIdleFrame = 1.0f / 20.0f;

struct Game {
  std::filesystem::path data;
  eng::App app;
  std::unique_ptr<GameServices> services;
  Rng humanRng{99};

  Game() {
    data = std::filesystem::temp_directory_path() / ("fourseat-idle-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::StoreOpenReport report;
    app.SetStore(eng::KvStore::Open(data / "settings.db", &report));
    app.rng().Seed(5);
    eng::VideoConfig config;
    config.headless = true;
    std::string error;
    if (!app.InitVideo(config, &error)) return;
    GameServicesOptions options;
    options.dataDir = data;
    options.devMode = true;
    services = std::make_unique<GameServices>(app, options);
    TableScene_Register(app, {});
    app.LoadScene(kSceneLaunch);
  }
  ~Game() {
    services.reset();
    std::filesystem::remove_all(data);
  }

  // Busy frames until pred holds; false when it did not within maxSeconds of game time.
  bool RunTo(const std::function<bool()>& pred, float maxSeconds, bool play) {
    double end = app.clock().time + maxSeconds;
    while (!pred()) {
      if (app.clock().time > end) return false;
      services->WaitForAnswers();
      app.Step(kBusyFrame);
      if (play) {
        MatchDriver_Act(app, 1, 1);
        AuctionDriver_Act(app, humanRng);
      }
    }
    return true;
  }
  // Nothing is due for a while: the window's loop would wait for input.
  bool Resting() { return app.NextEventDelay() > 1.0f; }
};

bool ReachStartPanel(Game& g) {
  return g.RunTo([&] { return g.app.CurrentScene() == kSceneTable && g.Resting(); }, 30, false);
}

bool ReachCardWait(Game& g) {
  if (!ReachStartPanel(g)) return false;
  return g.RunTo(
      [&] {
        StartTheGame* game = StartTheGame::startTheGame;
        DragAndDrop* input = DragAndDrop::dragAndDrop;
        return game && input && game->gameState && game->order == 1 && !SetPanel::openPnl && g.Resting();
      },
      120, true);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// `cold`: the thread sleeps 50 ms before each frame, as the window's loop does, so the frame
// finds the caches as a waiting game leaves them; the time is the thread's CPU time.
void BM_IdleFrame(benchmark::State& state, bool card, bool cold) {
  Game g;
  if (!g.app.video() || !(card ? ReachCardWait(g) : ReachStartPanel(g))) {
    state.SkipWithError("the resting table was not reached");
    return;
  }
  g.app.SetDrawFrames(true);
  for (int i = 0; i < 20; ++i) g.app.Step(kIdleFrame);  // settle: the last changes drawn
  uint64_t drawn0 = g.app.FramesRendered(), alloc0 = g_allocations.load(), frames = 0;
  for (auto _ : state) {
    if (cold) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      double t0 = ThreadCpuSeconds();
      g.app.Step(kIdleFrame);
      state.SetIterationTime(ThreadCpuSeconds() - t0);
    } else {
      auto t0 = std::chrono::steady_clock::now();
      g.app.Step(kIdleFrame);
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    ++frames;
  }
  state.counters["allocs"] = double(g_allocations.load() - alloc0) / double(frames);
  state.counters["drawn"] = double(g.app.FramesRendered() - drawn0) / double(frames);
}

}  // namespace

BENCHMARK_CAPTURE(BM_IdleFrame, start_panel, false, false)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(BM_IdleFrame, card_wait, true, false)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_CAPTURE(BM_IdleFrame, start_panel_cold, false, true)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_IdleFrame, card_wait_cold, true, true)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

BENCHMARK_MAIN();
