// The table harness with a recorder of what the auction tells the observer, for the auction's
// scene tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "auction/auction_driver.h"
#include "auction/auction_panels.h"
#include "auction/how_many_numbers.h"
#include "auction/show_hand.h"
#include "common/game_observer.h"
#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/match_driver.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/table_harness.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"

namespace fs::test {

inline constexpr float kFrame = kFrameSeconds;

struct AuctionEvent {
  enum Kind { Deal, Plan, Bid, Pass, Contract, Declared, PlayStart, Play } kind = Deal;
  double time = 0;
  int seat = 0;
  int amount = 0;  // a bid's amount, a plan's ceiling, a contract, a declared total
  int code = 0;    // a plan's trump code
  Suit trump = Suit::Hearts;
  std::vector<std::pair<std::string, std::string>> texts;  // declared categories
};

class Recorder : public GameObserver {
 public:
  eng::App* app = nullptr;
  std::vector<AuctionEvent> events;
  std::array<std::vector<Card>, 4> hands;  // as dealt, of the last deal
  int dealer = 0;
  std::optional<Rng> rngAtOpening;  // the game's random source right after the last forced opening

  double Now() const { return app ? app->clock().time : 0; }
  static AuctionEvent Ev(AuctionEvent::Kind k, int seat, int amount = 0, int code = 0, Suit trump = Suit::Hearts) {
    AuctionEvent e;
    e.kind = k;
    e.seat = seat;
    e.amount = amount;
    e.code = code;
    e.trump = trump;
    return e;
  }
  void Add(AuctionEvent e) {
    e.time = Now();
    events.push_back(std::move(e));
  }
  void OnDeal(int d, int, const std::array<std::vector<Card>, 4>& dealt) override {
    hands = dealt;
    dealer = d;
    rngAtOpening.reset();
    Add(Ev(AuctionEvent::Deal, d));
  }
  void OnComputerPlan(int seat, int trumpCode, int ceiling) override {
    Add(Ev(AuctionEvent::Plan, seat, ceiling, trumpCode));
  }
  void OnBid(int seat, int amount) override {
    Add(Ev(AuctionEvent::Bid, seat, amount));
    if (amount == 280 && seat == dealer && app && !rngAtOpening) rngAtOpening = app->rng();
  }
  void OnPass(int seat) override { Add(Ev(AuctionEvent::Pass, seat)); }
  void OnContract(int declarer, int amount, Suit trump) override {
    Add(Ev(AuctionEvent::Contract, declarer, amount, 0, trump));
  }
  void OnDeclared(int seat, int total, const std::vector<std::pair<std::string, std::string>>& texts) override {
    AuctionEvent e = Ev(AuctionEvent::Declared, seat, total);
    e.texts = texts;
    Add(std::move(e));
  }
  void OnTrickPlayStart(Suit trump, int declarer, int contract) override {
    Add(Ev(AuctionEvent::PlayStart, declarer, contract, 0, trump));
  }
  void OnPlay(int seat, Card) override { Add(Ev(AuctionEvent::Play, seat)); }

  // Events since the last deal, of one kind.
  std::vector<AuctionEvent> OfKind(AuctionEvent::Kind k) const {
    std::vector<AuctionEvent> out;
    for (const AuctionEvent& e : events) {
      if (e.kind == AuctionEvent::Deal) out.clear();
      if (e.kind == k) out.push_back(e);
    }
    return out;
  }
  // The auction's decisions since the last deal, the forced opening left out.
  std::vector<AuctionEvent> Decisions() const {
    std::vector<AuctionEvent> out;
    bool opened = false;
    for (const AuctionEvent& e : events) {
      if (e.kind == AuctionEvent::Deal) out.clear(), opened = false;
      if (e.kind == AuctionEvent::Bid && !opened) {
        opened = true;
        continue;
      }
      if (e.kind == AuctionEvent::Bid || e.kind == AuctionEvent::Pass) out.push_back(e);
    }
    return out;
  }
  // The last event of a kind since the last deal.
  const AuctionEvent* Last(AuctionEvent::Kind k) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->kind == k) return &*it;
      if (it->kind == AuctionEvent::Deal) break;
    }
    return nullptr;
  }
};

// The recorder comes before the harness, which tells it what happens from the scene's start.
struct RecorderHolder {
  Recorder rec;
};

inline TableHarnessOptions HarnessOptions(uint64_t seed, bool turkish, bool video, Recorder& rec) {
  TableHarnessOptions h;
  h.seed = seed;
  h.turkish = turkish;
  h.video = video;
  h.observer = &rec;
  h.before = [](eng::KvStore& s) {
    s.SetInt("gameMode", 1);
    s.SetInt("sound", 0);
  };
  return h;
}

struct AuctionTable : RecorderHolder, TableHarness {
  Rng humanRng{99};
  float frame = kFrame;  // the length of one frame

  explicit AuctionTable(uint64_t seed, bool turkish = false, bool video = false)
      : TableHarness(HarnessOptions(seed, turkish, video, rec)) {
    EXPECT_EQ(setupError, "");
    rec.app = &app;
  }

  StartTheGame& game() { return *StartTheGame::startTheGame; }
  BidManager& bm() { return *BidManager::bidManager; }
  TenderManager& tm() { return *TenderManager::tenderManager; }
  HowManyNumbers& hm() { return *HowManyNumbers::howManyNumbers; }
  ShowHandManager& sh() { return *ShowHandManager::showHandManager; }
  BidPanel& bidPanel() { return *BidPanel::bidPanel; }
  TrumpPanel& trumpPanel() { return *TrumpPanel::trumpPanel; }
  TrumpPanel1& trumpSelect() { return *TrumpPanel1::trumpPanel1; }
  ShowHandPanel& showHand() { return *ShowHandPanel::showHandPanel; }

  void Frame(float dt) override { app.Step(dt); }
  void Frame() { Frame(frame); }
  void Run(float seconds) { TableHarness::Run(seconds, frame); }
  // Frames until pred holds; false when it did not within maxSeconds. With drive, the human's
  // part of the auction is played by the driver, with the given random source.
  bool RunUntil(const std::function<bool()>& pred, float maxSeconds, bool drive = false, Rng* rng = nullptr) {
    bool first = true;  // the driver acts after each frame
    return TableHarness::RunUntil(
        [&] {
          if (drive && !first) AuctionDriver_Act(app, rng ? *rng : humanRng);
          first = false;
          return pred();
        },
        maxSeconds, frame);
  }
  // The start panel's choices are made and a new match deals; false when no deal came.
  bool StartMatch() {
    for (int i = 0; i < int(10.0f / frame); ++i) {
      for (const AuctionEvent& e : rec.events)
        if (e.kind == AuctionEvent::Deal) return true;
      Frame();
      MatchDriver_Act(app, 1, 1);
    }
    return false;
  }
  bool OpeningMade() { return bm().OpeningMade(); }
  bool HumanDeciding() { return bm().HumanDeciding() && bidPanel().IsOpen(); }
  bool PlayStarted() { return rec.Last(AuctionEvent::PlayStart) != nullptr; }
};

// Every decision after the opening is made by the seat whose turn it is, once: a doubled turn
// would show as a seat deciding twice or out of turn.
inline void ExpectOneDecisionPerTurn(const std::vector<AuctionEvent>& decisions, int dealer) {
  std::array<bool, 5> passed{};
  int passes = 0;
  int seat = dealer % 4 + 1;
  for (const AuctionEvent& d : decisions) {
    ASSERT_LT(passes, 3) << "a decision after the third pass";
    while (passed[size_t(seat)]) seat = seat % 4 + 1;
    EXPECT_EQ(d.seat, seat) << "at " << d.time;
    if (d.kind == AuctionEvent::Pass) {
      passed[size_t(seat)] = true;
      ++passes;
    }
    seat = seat % 4 + 1;
  }
  EXPECT_EQ(passes, 3);
}

}  // namespace fs::test
