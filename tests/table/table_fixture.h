// The real table scene on the hand-driven clock, for the table's tests. Every deal runs the whole
// road a player sees: the start panel (mode and stake), the deal, the auction with its bid panel,
// the trump choice and the declarations panel, and only then trick play. Every frame presses the
// match flow's panels as a player would (MatchDriver_Act) and plays the human's part of the
// auction through its panels (AuctionDriver_Act, with a random source seeded from the table's
// seed), and checks that no card is ever lost or doubled: from the first deal on, each of the 80
// cards is in exactly one of the table's lists, or is the human's card on its way to the table.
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
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/drag_and_drop.h"

namespace fs::test {

inline constexpr float kFrame = 1.0f / 60.0f;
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

struct Table {
  eng::App app;
  TableOptions options;
  Rng driverRng;
  bool humanPlays = false;  // each frame, on the human's turn, taps the card the computer rule picks

  explicit Table(const TableOptions& o) : options(o), driverRng(o.seed * 7919 + 13) {
    if (o.video) {
      std::string error;
      eng::VideoConfig config;
      config.headless = true;
      EXPECT_TRUE(app.InitVideo(config, &error)) << error;
      app.SetDrawFrames(false);  // screenshots draw for themselves
    }
    app.SetStore(eng::KvStore::OpenInMemory());
    app.store()->SetInt("gameMode", o.gameMode);
    app.store()->SetInt("ToTthrowPaper", o.throwMode);
    if (o.gameSpeed) app.store()->SetString("gameSpeed", o.gameSpeed);
    if (o.before) o.before(*app.store());
    app.rng().Seed(o.seed);
    // The table depth is a class-wide value: a table that an earlier test left in the middle of
    // a trick has lowered it, and only a trick's collection or a deal's reset brings it back.
    CollectThePapers::z = 0;
    TableScene_Register(app, {});
    app.LoadScene(kSceneTable);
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
  void Frame() {
    app.Step(kFrame);
    MatchDriver_Act(app, options.gameMode, options.stakeRow);
    AuctionDriver_Act(app, driverRng);
    if (humanPlays) PlayHumanTurn();
    ExpectAll80();
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) Frame();
  }
  // Frames until pred holds, tested before every frame; false when it did not within maxSeconds.
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    for (int i = 0; i < int(maxSeconds / kFrame); ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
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

  // A screen point on the visible part of the card: the ray through it hits this card first.
  eng::Vec2 PointOn(eng::ObjectId card) {
    std::optional<eng::Vec2> p = VisiblePoint(card);
    if (!p) {
      ADD_FAILURE() << "no visible point on the card";
      return app.camera().WorldToScreen(w().Position(card));
    }
    return *p;
  }
  std::optional<eng::Vec2> VisiblePoint(eng::ObjectId card) {
    eng::Vec3 at = w().Position(card);
    const eng::Vec3 tries[] = {{0, 0, 0}, {0, 0.45f, 0}, {-0.3f, 0.45f, 0}, {0.3f, 0.45f, 0}, {0, -0.3f, 0}};
    for (eng::Vec3 d : tries) {
      eng::Vec2 p = app.camera().WorldToScreen(at + d);
      if (w().Raycast(app.camera().ScreenRay(p)) == card) return p;
    }
    return std::nullopt;
  }
  void Tap(eng::ObjectId card) {
    eng::Vec2 p = PointOn(card);
    app.InjectPointer(eng::PointerPhase::Began, p);
    app.InjectPointer(eng::PointerPhase::Ended, p);
  }

  // Every card is in exactly one list, or is the human's card on its way to the table.
  void ExpectAll80() {
    if (game().DealsStarted() == 0) return;  // before the first deal the cards are in no hand
    std::set<uint32_t> seen;
    size_t count = 0;
    auto add = [&](const CardList& l) {
      for (eng::ObjectId o : l) {
        ++count;
        EXPECT_TRUE(seen.insert(o.index).second) << "a card is in two lists";
      }
    };
    for (CardList* r : Rows()) add(*r);
    for (int seat = 1; seat <= 4; ++seat) add(cm().Hand(seat));
    add(cm().TableCardLst);
    add(cm().CardLst);
    add(cp().collectLst);
    eng::ObjectId flying = input().CardInFlight();
    if (!flying.IsNull()) {
      EXPECT_FALSE(seen.count(flying.index)) << "the card in flight is still in a list";
      ++count;
    }
    EXPECT_EQ(count, 80u) << "at " << app.clock().time << " s";
  }

 private:
  // Seat 1 on its turn, with the table at rest: taps the card the computer rule would play.
  void PlayHumanTurn() {
    if (!HumansTurn() || SetPanel::openPnl || input().b || input().dragBusy || input().dragging ||
        !input().CardInFlight().IsNull() || app.input().HasQueued() || app.tweens().ActiveCount() > 0)
      return;
    CardList hand = HandObjects();
    if (hand.empty()) return;
    int pick = CardChoice_Find(cm().Cards(hand), cm().Cards(cm().TableCardLst), trump());
    if (pick < 0 || size_t(pick) >= hand.size()) pick = 0;
    eng::ObjectId card = hand[size_t(pick)];
    std::optional<eng::Vec2> p = VisiblePoint(card);
    if (!p) return;
    // In drag mode the card is carried up over the release line.
    eng::Vec2 to = *p;
    if (SetToTthrowPaper::setToTthrowPaper->GetIt() != kTapMode)
      to = app.camera().WorldToScreen({0, 2.2f, w().Position(card).z});
    app.InjectPointer(eng::PointerPhase::Began, *p);
    if (!(to == *p)) app.InjectPointer(eng::PointerPhase::Moved, to);
    app.InjectPointer(eng::PointerPhase::Ended, to);
  }
};

}  // namespace fs::test
