// Frame times of the busiest real frames, drawn by the software renderer into a headless window
// of 1280 x 720 or 1920 x 1080: the opening deal with the hand flying in, a slammed card with its
// dust, and the win panel with its confetti and fireworks.
//
// The real table scene on the simulated clock is run, without drawing, to the moment; from there
// every iteration is one whole frame of 1/60 s (input, updates, timed steps, drawing, present),
// drawn as the window draws it. When the moment is over the table is built again and run to it
// once more, untimed, with its last frame before the moment drawn. Counters: p50_ms and p99_ms
// of the frame times, and the share of iterations that drew a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "auction/auction_driver.h"
#include "auction/rules/card_choice.h"
#include "common/random.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/match_driver.h"
#include "match/rules/scoring.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/drag_and_drop.h"

namespace {

using namespace fs;

constexpr float kFrame = 1.0f / 60.0f;

// The table of one seeded match; seat 1 bids through the auction's panels and taps the card
// the computer rule picks, as the tests' tables do.
struct Table {
  eng::App app;
  Rng humanRng{99};

  Table(int width, int height, uint64_t seed) {
    eng::VideoConfig config;
    config.headless = true;
    config.width = width;
    config.height = height;
    std::string error;
    if (!app.InitVideo(config, &error)) return;
    app.SetStore(eng::KvStore::OpenInMemory());
    app.store()->SetInt(keys::kToTthrowPaper, 1);
    app.store()->SetInt(keys::kNumberOfStarts, 3);
    app.rng().Seed(seed);
    TableScene_Register(app, {});
    app.LoadScene(kSceneTable);
  }
  bool Ready() { return app.video() != nullptr; }

  void Frame() {
    app.Step(kFrame);
    MatchDriver_Act(app, 1, 1);
    AuctionDriver_Act(app, humanRng);
    PlaySeat1();
  }
  // Frames without drawing until pred holds; false when it did not within maxSeconds.
  bool SkipTo(const std::function<bool()>& pred, float maxSeconds) {
    app.SetDrawFrames(false);
    double end = app.clock().time + maxSeconds;
    while (!pred()) {
      if (app.clock().time > end) return false;
      Frame();
    }
    app.SetDrawFrames(true);
    return true;
  }

  void PlaySeat1() {
    StartTheGame* game = StartTheGame::startTheGame;
    DragAndDrop* input = DragAndDrop::dragAndDrop;
    if (!game || !input || !game->gameState || game->order != 1 || SetPanel::openPnl) return;
    if (input->b || !input->CardInFlight().IsNull() || app.tweens().ActiveCount() > 0) return;
    CardManager& cm = *CardManager::cardManager;
    std::vector<eng::ObjectId> hand;
    for (const CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
      hand.insert(hand.end(), row->begin(), row->end());
    if (hand.empty()) return;
    int pick = CardChoice_Find(cm.Cards(hand), cm.Cards(cm.TableCardLst), TrumpManager::trumpManager->trump);
    eng::ObjectId card = hand[size_t(std::clamp(pick, 0, int(hand.size()) - 1))];
    eng::Vec3 at = app.world().Position(card);
    for (eng::Vec3 d : {eng::Vec3{0, 0, 0}, {0, 0.45f, 0}, {-0.3f, 0.45f, 0}, {0.3f, 0.45f, 0}}) {
      eng::Vec2 p = app.camera().WorldToScreen(at + d);
      if (app.world().Raycast(app.camera().ScreenRay(p)) != card) continue;
      app.InjectPointer(eng::PointerPhase::Began, p);
      app.InjectPointer(eng::PointerPhase::Ended, p);
      return;
    }
  }
};

// A busy moment: how to reach it on a new table, and how many frames of it are measured.
struct Moment {
  std::function<bool(Table&)> reach;
  int frames;
};

bool ReachDeal(Table& t) {
  int before = StartTheGame::startTheGame->MatchesStarted();
  return t.SkipTo([&] { return StartTheGame::startTheGame->MatchesStarted() > before; }, 5);
}

bool ReachSlam(Table& t) {
  return t.SkipTo([] { return DragAndDrop::dragAndDrop->dustPs.HasLiveParticles(); }, 400);
}

bool ReachWin(Table& t) {
  if (!ReachDeal(t)) return false;
  if (!t.SkipTo([] { return StartTheGame::startTheGame->gameState; }, 60)) return false;
  // The match's last deal, won by the human.
  t.app.store()->SetInt(Score_TotalKey(1), 900);
  t.app.store()->SetInt(keys::kWhichPartGame, 3);
  PlayManager::playManager->winningPlayer();
  FinishTheGame::finishTheGame->WriteResult();
  FinishPanel::finishPanel->OpenIt();
  FinishTheGame::finishTheGame->FinishIt();
  return true;
}

const Moment kMoments[] = {
    {ReachDeal, 45},   // the start panel closing, the deal and the hand's flight
    {ReachSlam, 60},   // the slam's drop and its dust
    {ReachWin, 180},   // the win panel opening and counting, with confetti and fireworks
};

void BM_BusyFrames(benchmark::State& state, int which) {
  const int width = int(state.range(0)), height = int(state.range(1));
  const Moment& moment = kMoments[which];
  std::vector<double> ms;
  std::unique_ptr<Table> table;
  int left = 0;
  uint64_t drawn = 0, seed = 5;
  for (auto _ : state) {
    if (left == 0) {
      table.reset();
      table = std::make_unique<Table>(width, height, seed);
      if (!table->Ready() || !moment.reach(*table)) {
        state.SkipWithError("the moment was not reached");
        break;
      }
      // The frame before the moment is drawn untimed, as the window had drawn it: the moment's
      // frames follow a drawn one, with the pictures of its texts made.
      table->Frame();
      left = moment.frames;
    }
    uint64_t before = table->app.FramesRendered();
    auto t0 = std::chrono::steady_clock::now();
    table->Frame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000.0);
    drawn += table->app.FramesRendered() - before;
    --left;
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["drawn"] = double(drawn) / double(ms.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 720})->Args({1920, 1080})->ArgNames({"w", "h"});
  b->UseManualTime()->Iterations(540)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_BusyFrames, deal, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BusyFrames, slam, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BusyFrames, win, 2)->Apply(Sizes);

BENCHMARK_MAIN();
