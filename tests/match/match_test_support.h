// The table harness for the match tests: the stake panel, the result and win panels are pressed
// through MatchDriver_Act (real clicks), and seat 1 plays the card the computer rule would choose
// by tapping it through the real pointer input (TableHarness::PlaySeat1).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "auction/auction_driver.h"
#include "auction/rules/card_choice.h"
#include "common/game_observer.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/bet_panel.h"
#include "match/gold_manager.h"
#include "match/match_buttons.h"
#include "match/match_driver.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/table_harness.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/computer_players.h"
#include "table/drag_and_drop.h"
#include "tests/support/temp_folder.h"

namespace fs::test {

inline constexpr float kFrame = kFrameSeconds;

// What the observer saw.
struct Recorder : GameObserver {
  struct MatchStart {
    int match, deals, mode, stake, goldBefore;
  };
  struct MatchEnd {
    int match;
    std::array<int, 4> totals;
    int stake, goldBefore, goldAfter;
  };
  struct DealRecord {
    int dealer = 0, declarer = 0, contract = 0, lastTrickWinner = 0;
    std::array<int, 4> taken{};
    std::array<int, 4> declared{};
    bool ended = false;
  };
  std::vector<MatchStart> starts;
  std::vector<MatchEnd> ends;
  std::vector<DealRecord> deals;
  std::vector<std::array<int, 4>> dealScores, totals;

  void OnDeal(int dealer, int, const std::array<std::vector<Card>, 4>&) override {
    deals.push_back({});
    deals.back().dealer = dealer;
  }
  void OnTrickPlayStart(Suit, int declarer, int contract) override {
    if (deals.empty()) return;
    deals.back().declarer = declarer;
    deals.back().contract = contract;
  }
  void OnDeclared(int seat, int total, const std::vector<std::pair<std::string, std::string>>&) override {
    if (!deals.empty() && seat >= 1 && seat <= 4) deals.back().declared[size_t(seat - 1)] = total;
  }
  void OnDealEnd(const std::array<int, 4>& taken, int lastTrickWinner) override {
    if (deals.empty()) return;
    deals.back().taken = taken;
    deals.back().lastTrickWinner = lastTrickWinner;
    deals.back().ended = true;
  }
  void OnMatchStart(int match, int dealsPerMatch, int gameMode, int stake, int goldBefore) override {
    starts.push_back({match, dealsPerMatch, gameMode, stake, goldBefore});
  }
  void OnScore(const std::array<int, 4>& scores, const std::array<int, 4>& t) override {
    dealScores.push_back(scores);
    totals.push_back(t);
  }
  void OnMatchEnd(int match, const std::array<int, 4>& t, int stake, int goldBefore, int goldAfter) override {
    ends.push_back({match, t, stake, goldBefore, goldAfter});
  }
};

struct TableOptions {
  uint64_t seed = 1;
  bool turkish = false;
  bool video = false;
  int width = 1280, height = 720;  // the headless window's size, when video is on
  std::filesystem::path storeFile;  // empty: an in-memory store
  std::function<void(eng::KvStore&)> before;  // stored keys set before the scene starts
  bool writableFile = true;  // the settings file is expected to take writes
};

// The recorder comes before the harness, which tells it what happens from the scene's start.
struct RecorderHolder {
  Recorder rec;
};

inline TableHarnessOptions HarnessOptions(const TableOptions& o, Recorder& rec) {
  TableHarnessOptions h;
  h.seed = o.seed;
  h.turkish = o.turkish;
  h.video = o.video;
  h.width = o.width;
  h.height = o.height;
  h.storeFile = o.storeFile;
  h.observer = &rec;
  h.before = [o](eng::KvStore& s) {
    s.SetInt("ToTthrowPaper", 1);
    if (o.before) o.before(s);
  };
  return h;
}

struct Table : RecorderHolder, TableHarness {
  explicit Table(const TableOptions& o = {}) : TableHarness(HarnessOptions(o, rec)) {
    if (o.writableFile) {
      EXPECT_EQ(setupError, "");
    }
  }

  eng::KvStore& store() { return *app.store(); }
  StartTheGame& game() { return *StartTheGame::startTheGame; }
  CardManager& cm() { return *CardManager::cardManager; }
  BetPanel& bet() { return *BetPanel::betPanel; }
  FinishTheGame& finish() { return *FinishTheGame::finishTheGame; }
  ui::Panel& resultPanel() { return *FinishPanel::finishPanel->finishPnl; }
  ui::Panel& winPanel() { return *WinPanel::winPanel->winPnl; }
  ui::Panel& tableButtons() { return *TableButtons::tableButtons->panel; }
  NotificationPanel& toast() { return *NotificationPanel::notificationPanel; }
  int Gold() { return store().GetInt("goldCount"); }

  void Frame(float dt = kFrame) override {
    app.Step(dt);
    if (!seat1Auto) return;
    AuctionDriver_Act(app, humanRng);
    PlaySeat1(false);
  }

  // The start panel is open and its handlers act.
  bool StartPanelReady() { return bet().betPnl->IsOpen() && bet().first; }
  // Presses through the start panel until a match starts.
  bool StartMatch(int mode = 1, int row = 1) {
    size_t before = rec.starts.size();
    return RunUntil(
        [&] {
          if (rec.starts.size() > before) return true;
          MatchDriver_Act(app, mode, row);
          return rec.starts.size() > before;
        },
        5.0f);
  }
  bool InTrickPlay() { return game().gameState; }
  // The deal runs until its result panel is open.
  bool PlayToDealEnd(float maxSeconds = 400, float dt = 1.0f / 30) {
    size_t ended = rec.dealScores.size();
    return RunUntil([&] { return rec.dealScores.size() > ended && resultPanel().IsOpen(); }, maxSeconds, dt);
  }
  // Plays matches through the real panels until `matches` more have ended.
  bool PlayMatches(int matches, int mode = 1, int row = 1, float maxSeconds = 3000) {
    size_t target = rec.ends.size() + size_t(matches);
    return RunUntil(
        [&] {
          if (rec.ends.size() >= target) return true;
          MatchDriver_Act(app, mode, row);
          return false;
        },
        maxSeconds, 1.0f / 30);
  }

  // Seat 1 plays: its part of the auction through the panels, its cards by the computer rule.
  bool seat1Auto = true;
  Rng humanRng{99};  // the human's auction decisions

  // Presses a panel's widget as the player would, `times` times within one frame (a press and
  // a release on it each time); the presses are handled in the next frame.
  void PressOn(const ui::Panel& panel, const std::string& widget, int times = 1) {
    ui::Vec2 p = panel.ScreenCenter(widget);
    for (int i = 0; i < times; ++i) {
      app.InjectPointer(eng::PointerPhase::Began, p);
      app.InjectPointer(eng::PointerPhase::Ended, p);
    }
  }
  void PressTableButton(const std::string& name, int times = 1) { PressOn(tableButtons(), name, times); }

  // The last trick of the deal: `cards` of it on the table; with `nextOnItsWay`, the next card
  // is on its way (a computer seat thinking, or the human's card in flight).
  bool ToLastTrick(size_t cards, bool nextOnItsWay = false, float maxSeconds = 400) {
    return RunUntil(
        [&] {
          CollectThePapers& cp = *CollectThePapers::collectThePapers;
          bool thinking = !Player2::player2->bl || !Player3::player3->bl || !Player4::player4->bl;
          bool onItsWay = thinking || !DragAndDrop::dragAndDrop->CardInFlight().IsNull();
          return cp.collectLst.size() == 76 && cm().TableCardLst.size() == cards && game().gameState &&
                 (!nextOnItsWay || onItsWay);
        },
        maxSeconds);
  }
  bool ToTrickPlay(float maxSeconds = 60) {
    return RunUntil([&] { return game().gameState && cm().TableCardLst.empty(); }, maxSeconds);
  }
};

inline std::filesystem::path TempFolder(const std::string& name) { return FreshFolder("match-" + name); }

}  // namespace fs::test
