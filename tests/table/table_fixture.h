// The table harness for the table's tests. Every deal runs the whole road a player sees: the
// start panel (mode and stake), the deal, the auction with its bid panel, the trump choice and the
// declarations panel, and only then trick play. Every frame presses the match flow's panels as a
// player would (MatchDriver_Act), plays the human's part of the auction through its panels
// (AuctionDriver_Act, with a random source seeded from the table's seed), and checks the 80 cards
// (TableHarness::CardProblem).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "auction/auction_driver.h"
#include "auction/auction_panels.h"
#include "auction/rules/card_choice.h"
#include "auction/show_hand.h"
#include "common/random.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/bet_panel.h"
#include "match/match_driver.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/table_harness.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/drag_and_drop.h"

namespace fs::test {

inline constexpr float kFrame = kFrameSeconds;
inline constexpr int kTapMode = 1;
inline constexpr int kDragMode = 2;

struct TableOptions {
  uint64_t seed = 1;
  int gameMode = 1;   // stored before the scene starts; the start panel keeps a stored 0 as it is
  int stakeRow = 1;   // the stake the start panel is set to, 1..3 of the mode's stakes
  int throwMode = kTapMode;         // the stored play mode "ToTthrowPaper"
  const char* gameSpeed = nullptr;  // the stored "gameSpeed" when given; else the first-run "Fast"
  bool video = false;               // a headless window, for screenshots
  std::function<void(eng::KvStore&)> before = nullptr;  // more stored keys, set before the scene starts
};

inline TableHarnessOptions HarnessOptions(const TableOptions& o) {
  TableHarnessOptions h;
  h.seed = o.seed;
  h.video = o.video;
  h.before = [o](eng::KvStore& s) {
    s.SetInt("gameMode", o.gameMode);
    s.SetInt("ToTthrowPaper", o.throwMode);
    if (o.gameSpeed) s.SetString("gameSpeed", o.gameSpeed);
    if (o.before) o.before(s);
  };
  return h;
}

struct Table : TableHarness {
  TableOptions options;
  Rng driverRng;
  bool humanPlays = false;  // each frame, on the human's turn, taps the card the computer rule picks

  explicit Table(const TableOptions& o) : TableHarness(HarnessOptions(o)), options(o), driverRng(o.seed * 7919 + 13) {
    EXPECT_EQ(setupError, "");
  }

  eng::World& w() { return app.world(); }
  eng::KvStore& store() { return *app.store(); }
  CardManager& cm() { return *CardManager::cardManager; }
  StartTheGame& game() { return *StartTheGame::startTheGame; }
  DragAndDrop& input() { return *DragAndDrop::dragAndDrop; }
  BidManager& bm() { return *BidManager::bidManager; }
  Suit trump() { return TrumpManager::trumpManager->trump; }
  std::vector<PlayOrderList>& playLog() { return PlayManager::playManager->playOrderList; }

  // One frame, then the drivers' presses and the card check.
  void Frame(float dt = kFrame) override {
    app.Step(dt);
    MatchDriver_Act(app, options.gameMode, options.stakeRow);
    AuctionDriver_Act(app, driverRng);
    if (humanPlays) PlaySeat1(SetToTthrowPaper::setToTthrowPaper->GetIt() != kTapMode);
    ExpectAll80();
  }

  // Until the start press has dealt the match's first deal; returns right after the press, in
  // the frame of the deal.
  bool StartMatch() {
    int before = game().MatchesStarted();
    return RunUntil([&] { return game().MatchesStarted() > before; }, 5.0f);
  }
  // Until the declarations panel's close has started trick play.
  bool ToTrickPlay() {
    return RunUntil([&] { return game().gameState; }, 120.0f);
  }
  // No panel of the match flow or of the auction is on the screen, not even closing: a shown
  // panel takes the touches meant for the table.
  bool PanelsAway() {
    const ui::Panel* panels[] = {BidPanel::bidPanel,
                                 TrumpPanel1::trumpPanel1,
                                 TrumpPanel::trumpPanel,
                                 ShowHandPanel::showHandPanel,
                                 BetPanel::betPanel ? BetPanel::betPanel->betPnl : nullptr,
                                 FinishPanel::finishPanel ? FinishPanel::finishPanel->finishPnl : nullptr,
                                 WinPanel::winPanel ? WinPanel::winPanel->winPnl : nullptr};
    for (const ui::Panel* p : panels)
      if (p && p->IsShown()) return false;
    return true;
  }
  bool HumansTurn() { return game().gameState && game().order == 1; }
  // Until the human may play, whoever leads, with the panels gone from the table.
  bool ToHumansTurn() {
    return RunUntil([&] { return HumansTurn() && PanelsAway(); }, 120.0f);
  }
  // Until the deal's last trick is collected; the human plays its turns meanwhile.
  bool ToDealEnd() {
    bool plays = humanPlays;
    humanPlays = true;
    bool ended = RunUntil([&] { return cp().collectLst.size() == 80 && !game().gameState; }, 400.0f);
    humanPlays = plays;
    return ended;
  }
  // The seat that won the auction: it leads the deal's first trick.
  int Declarer() { return bm().tenderPlayer; }
  // The seat that led the trick on the table; 0 while the table is empty.
  int Leader() { return playLog().empty() ? 0 : playLog().front().player; }

  CollectThePapers& cp() { return *CollectThePapers::collectThePapers; }
  std::vector<CardList*> Rows() { return {&cm().player1TopLst, &cm().player1MiddleLst, &cm().player1BottomLst}; }
  // The human's hand: the three rows in row order.
  CardList HandObjects() {
    CardList all;
    for (CardList* r : Rows()) all.insert(all.end(), r->begin(), r->end());
    return all;
  }
  std::vector<Card> HandCards() { return cm().Cards(HandObjects()); }
  bool InRows(eng::ObjectId card) {
    CardList all = HandObjects();
    return std::find(all.begin(), all.end(), card) != all.end();
  }
  bool OnTable(eng::ObjectId card) {
    return std::find(cm().TableCardLst.begin(), cm().TableCardLst.end(), card) != cm().TableCardLst.end();
  }
  int HumanPlaysLogged() {
    return int(std::count_if(playLog().begin(), playLog().end(), [](const PlayOrderList& e) { return e.player == 1; }));
  }

  // A screen point on the visible part of the card.
  eng::Vec2 PointOn(eng::ObjectId card) {
    std::optional<eng::Vec2> p = VisiblePoint(card);
    if (!p) {
      ADD_FAILURE() << "no visible point on the card";
      return app.camera().WorldToScreen(w().Position(card));
    }
    return *p;
  }
  void Tap(eng::ObjectId card) {
    eng::Vec2 p = PointOn(card);
    app.InjectPointer(eng::PointerPhase::Began, p);
    app.InjectPointer(eng::PointerPhase::Ended, p);
  }

  // Every card is in exactly one list, or is the human's card on its way to the table.
  void ExpectAll80() { EXPECT_EQ(CardProblem(), "") << "at " << app.clock().time << " s"; }
};

}  // namespace fs::test
