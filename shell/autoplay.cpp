// Whole deals played headless on the simulated clock through the real table scene, with the
// table's invariants checked every frame. Seats 2 to 4 play by their rule; seat 1 is driven
// through the real mouse input (a press and release, or a drag, on the card the computer rule
// would choose). Used by the autoplay tool, its benchmark and the tests.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "auction/auction_driver.h"
#include "auction/rules/card_choice.h"
#include "common/game_observer.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/bet_panel.h"
#include "match/match_driver.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "platform/system_language.h"
#include "shell/autoplay.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/shared/ui.h"
#include "shell/table_scene.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/drag_and_drop.h"
#include "table/rules/legality.h"

namespace fs {
namespace {

using json = nlohmann::ordered_json;

struct Failure {
  std::string what;
};

json CardJson(fs::Card c) { return fs::Card_Text(c); }

json CardsJson(std::span<const fs::Card> cards) {
  json a = json::array();
  for (fs::Card c : cards) a.push_back(CardJson(c));
  return a;
}

// Follows the game through the observer: keeps a shadow of every hand and the trick to check each
// play, writes the trace, and counts tricks and points.
class Checker : public fs::GameObserver {
 public:
  std::ofstream* trace = nullptr;
  int deal = 0;
  int tricks = 0;
  int dealsEnded = 0;
  bool dealEndShotDue = false;
  std::string failure;
  fs::Suit trump = fs::Suit::Spades;
  std::array<std::vector<fs::Card>, 4> hands;
  std::vector<fs::Card> trick;

  void Fail(const std::string& what) {
    if (failure.empty()) failure = what;
  }
  void Write(const json& j) {
    if (trace) *trace << j.dump() << '\n';
  }

  void OnDeal(int dealer, int gameMode, const std::array<std::vector<fs::Card>, 4>& dealt) override {
    if (deal > 0 && tricks != 20 && dealsEnded < deal) {
      // A deal abandoned before its end is not a broken invariant, but autoplay never abandons one.
      Fail("deal " + std::to_string(deal) + " was abandoned after " + std::to_string(tricks) + " tricks");
    }
    ++deal;
    tricks = 0;
    this->dealer = dealer;
    highestBid = highestBidder = 0;
    raised = false;
    hands = dealt;
    trick.clear();
    json h;
    for (int s = 0; s < 4; ++s) h[std::to_string(s + 1)] = CardsJson(dealt[size_t(s)]);
    Write({{"ev", "deal"}, {"deal", deal}, {"dealer", dealer}, {"mode", gameMode}, {"hands", h}});
  }
  void OnRows(std::span<const fs::Card> top, std::span<const fs::Card> middle,
              std::span<const fs::Card> bottom) override {
    Write({{"ev", "rows"}, {"deal", deal}, {"top", CardsJson(top)}, {"middle", CardsJson(middle)},
           {"bottom", CardsJson(bottom)}});
  }
  void OnTrickPlayStart(fs::Suit t, int declarer, int contract) override {
    trump = t;
    Write({{"ev", "trump"}, {"deal", deal}, {"trump", std::string(fs::Suit_Tag(t))}});
  }
  void OnPlay(int seat, fs::Card card) override {
    std::vector<fs::Card>& hand = hands[size_t(seat - 1)];
    auto it = std::find(hand.begin(), hand.end(), card);
    if (it == hand.end()) {
      Fail("seat " + std::to_string(seat) + " played " + fs::Card_Text(card) + ", which it does not hold");
    } else if (!fs::Play_IsLegal(card, hand, trick, trump)) {
      Fail("seat " + std::to_string(seat) + " played the illegal " + fs::Card_Text(card));
    }
    if (it != hand.end()) hand.erase(it);
    trick.push_back(card);
    if (trick.size() > 4) Fail("a trick of more than four cards");
    Write({{"ev", "play"}, {"deal", deal}, {"seat", seat}, {"card", fs::Card_Text(card)}});
  }
  void OnTrick(int winner, int points) override {
    ++tricks;
    if (trick.size() != 4) Fail("a trick collected with " + std::to_string(trick.size()) + " cards");
    trick.clear();
    Write({{"ev", "trick"}, {"deal", deal}, {"winner", winner}, {"points", points}});
  }
  // The auction's record as the trace tells it.
  int dealer = 0, highestBidder = 0, highestBid = 0;
  bool raised = false;
  // The match's gold.
  int match = 0, matchesEnded = 0, matchStake = 0, matchGoldBefore = 0;

  void OnComputerPlan(int seat, int trumpCode, int ceiling) override {
    Write({{"ev", "computer_plan"}, {"deal", deal}, {"seat", seat}, {"trump", trumpCode}, {"ceiling", ceiling}});
  }
  void OnBid(int seat, int amount) override {
    if (amount % 10 != 0) Fail("seat " + std::to_string(seat) + " bid " + std::to_string(amount));
    if (highestBid > 0 && amount <= highestBid)
      Fail("seat " + std::to_string(seat) + " bid " + std::to_string(amount) + ", not above " +
           std::to_string(highestBid));
    if (highestBid > 0) raised = true;
    highestBid = amount;
    highestBidder = seat;
    Write({{"ev", "bid"}, {"deal", deal}, {"seat", seat}, {"amount", amount}});
  }
  void OnPass(int seat) override { Write({{"ev", "pass"}, {"deal", deal}, {"seat", seat}}); }
  void OnContract(int declarer, int amount, fs::Suit t) override {
    if (amount % 10 != 0 || amount < 280 || amount > 3610)
      Fail("the contract is " + std::to_string(amount));
    if (declarer != highestBidder || amount != highestBid) Fail("the declarer is not the highest bidder");
    if (!raised && (declarer != dealer || amount != 280)) Fail("nobody raised, yet the dealer does not declare 280");
    Write({{"ev", "contract"}, {"deal", deal}, {"declarer", declarer}, {"amount", amount},
           {"trump", std::string(fs::Suit_Tag(t))}});
  }
  void OnDeclared(int seat, int total, const std::vector<std::pair<std::string, std::string>>& texts) override {
    json m = json::object();
    for (const auto& [name, text] : texts) m[name] = text;
    Write({{"ev", "declared"}, {"deal", deal}, {"seat", seat}, {"total", total}, {"texts", m}});
  }
  void OnMatchStart(int k, int dealsPerMatch, int gameMode, int stake, int goldBefore) override {
    ++match;
    matchStake = stake;
    matchGoldBefore = goldBefore;
    Write({{"ev", "match_start"}, {"match", k}, {"deals_per_match", dealsPerMatch}, {"mode", gameMode}, {"stake", stake},
           {"gold", goldBefore}});
  }
  void OnScore(const std::array<int, 4>& dealScores, const std::array<int, 4>& totals) override {
    json d, t;
    for (int s = 0; s < 4; ++s) {
      d[std::to_string(s + 1)] = dealScores[size_t(s)];
      t[std::to_string(s + 1)] = totals[size_t(s)];
    }
    Write({{"ev", "score"}, {"deal", deal}, {"deal_scores", d}, {"totals", t}});
  }
  void OnMatchEnd(int k, const std::array<int, 4>& totals, int stake, int goldBefore, int goldAfter) override {
    ++matchesEnded;
    fs::Settlement s = fs::Match_Settle(totals, stake);
    if (stake != matchStake || goldBefore != matchGoldBefore)
      Fail("the match end names another stake or balance than its start");
    if (goldAfter != goldBefore - stake + s.goldPaid)
      Fail("the balance after the match is " + std::to_string(goldAfter) + ", the rules give " +
           std::to_string(goldBefore - stake + s.goldPaid));
    json t;
    for (int i = 0; i < 4; ++i) t[std::to_string(i + 1)] = totals[size_t(i)];
    Write({{"ev", "match_end"}, {"match", k}, {"totals", t}, {"stake", stake}, {"gold_before", goldBefore},
           {"gold_after", goldAfter}});
  }

  void OnDealEnd(const std::array<int, 4>& taken, int lastTrickWinner) override {
    ++dealsEnded;
    if (tricks != 20) Fail("the deal ended after " + std::to_string(tricks) + " tricks");
    int sum = taken[0] + taken[1] + taken[2] + taken[3];
    if (sum != fs::kDeckPoints) Fail("the deal's points taken add up to " + std::to_string(sum));
    json t;
    for (int s = 0; s < 4; ++s) t[std::to_string(s + 1)] = taken[size_t(s)];
    Write({{"ev", "deal_end"}, {"deal", deal}, {"taken", t}});
    dealEndShotDue = true;
  }
};

// Every card is in exactly one list, or is the human's card on its way to the table.
std::string CheckCards(int deal) {
  fs::CardManager& cm = fs::Required(fs::CardManager::cardManager);
  static std::vector<uint8_t> seen;
  seen.assign(4096, 0);
  size_t count = 0;
  std::string problem;
  auto add = [&](const fs::CardList& l, const char* name) {
    for (fs::eng::ObjectId o : l) {
      ++count;
      if (o.index >= seen.size()) seen.resize(o.index + 1, 0);
      if (seen[o.index]++ && problem.empty())
        problem = std::string("a card is in two lists (") + name + ")";
    }
  };
  add(cm.CardLst, "pile");
  add(cm.player1Lst, "hand 1");
  add(cm.player1TopLst, "top row");
  add(cm.player1MiddleLst, "middle row");
  add(cm.player1BottomLst, "bottom row");
  add(cm.player2Lst, "hand 2");
  add(cm.player3Lst, "hand 3");
  add(cm.player4Lst, "hand 4");
  add(cm.TableCardLst, "table");
  add(fs::Required(fs::CollectThePapers::collectThePapers).collectLst, "collected");
  if (!problem.empty()) return problem;
  fs::eng::ObjectId flying;
  if (auto* dd = fs::DragAndDrop::dragAndDrop) flying = dd->CardInFlight();
  if (!flying.IsNull() && (flying.index >= seen.size() || !seen[flying.index])) ++count;
  // At the start panel between matches no deal is on: the last deal's piles are in no list.
  const fs::BetPanel* bet = fs::BetPanel::betPanel;
  bool betweenMatches = bet && bet->betPnl && bet->betPnl->IsShown();
  if (deal > 0 && count != 80 && !betweenMatches)
    return "only " + std::to_string(count) + " of the 80 cards are in the table's lists";
  return {};
}

std::vector<fs::Card> HumanHand() {
  fs::CardManager& cm = fs::Required(fs::CardManager::cardManager);
  std::vector<fs::Card> hand;
  for (const fs::CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    for (fs::eng::ObjectId o : *row) hand.push_back(cm.CardOf(o));
  return hand;
}

fs::eng::ObjectId HumanCardAt(size_t index) {
  fs::CardManager& cm = fs::Required(fs::CardManager::cardManager);
  for (const fs::CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst}) {
    if (index < row->size()) return (*row)[index];
    index -= row->size();
  }
  return {};
}

}  // namespace

AutoplayResult Autoplay_Run(const AutoplayOptions& options) {
  const int deals = options.deals;
  const uint64_t seed = options.seed;
  const std::string& shots = options.shots;
  const std::string& tracePath = options.tracePath;
  const std::string mode = options.drag ? "drag" : "tap";
  std::ofstream trace;
  Checker checker;
  if (!tracePath.empty()) {
    trace.open(tracePath);
    if (!trace) {
      return {false, "cannot write " + tracePath, 0, 0};
    }
    checker.trace = &trace;
  }
  if (!shots.empty()) std::filesystem::create_directories(shots);

  fs::eng::App app;
  app.SetStore(fs::eng::KvStore::OpenInMemory());
  app.store()->SetInt(fs::keys::kToTthrowPaper, mode == "tap" ? 1 : 2);
  app.rng().Seed(seed);
  if (!shots.empty()) {
    fs::eng::VideoConfig vc;
    vc.headless = true;
    std::string error;
    if (!app.InitVideo(vc, &error)) {
      return {false, "no headless video: " + error, 0, 0};
    }
    app.SetDrawFrames(false);
  }
  fs::Game_SetObserver(&checker);
  fs::TableSceneOptions scene;
  scene.turkish = fs::eng::SystemLanguage_IsTurkish();  // LANG=tr_TR.UTF-8 shows the Turkish texts
  fs::TableScene_Register(app, scene);
  app.LoadScene(fs::kSceneTable);

  auto shot = [&](const std::string& name) {
    if (shots.empty()) return;
    app.SaveScreenshot((std::filesystem::path(shots) / name).string());
  };
  bool firstTrickShot = false, slamShot = false;
  bool humanPending = false;
  double humanSince = 0;
  int dragStep = 0;
  fs::eng::Vec2 dragFrom, dragTo;

  auto start = std::chrono::steady_clock::now();
  const double kMaxGameSeconds = 400.0 * std::max(deals, options.matches * 5) + 60.0;
  fs::Rng driverRng(seed * 7919 + 13);
  auto done = [&] { return options.matches > 0 ? checker.matchesEnded >= options.matches : checker.dealsEnded >= deals; };
  double winOpenedAt = -1;
  bool startPanelShot = false, stakePanelShot = false, bidShot = false, declarationsShot = false, resultShot = false,
       winShot = false;
  while (!done()) {
    float d = app.NextWakeDelay();
    float dt = d <= 0 ? 1.0f / 120.0f : std::min(d + 1e-4f, 0.5f);
    // With screenshots due, step finely enough to catch the moments they show.
    if (!shots.empty() && (checker.dealsEnded < 1 || !winShot)) dt = std::min(dt, 1.0f / 30.0f);
    app.Step(dt);

    std::string problem = CheckCards(checker.deal);
    if (!problem.empty()) checker.Fail(problem);
    if (!checker.failure.empty()) {
      fs::Game_SetObserver(nullptr);
      return {false, "seed " + std::to_string(seed) + ", deal " + std::to_string(checker.deal) + ": " + checker.failure,
              checker.dealsEnded, 0};
    }
    if (app.clock().time > kMaxGameSeconds) {
      fs::Game_SetObserver(nullptr);
      fs::StartTheGame& g = fs::Required(fs::StartTheGame::startTheGame);
      std::string state = " (trick play " + std::string(g.gameState ? "on" : "off") + ", seat to act " +
                          std::to_string(g.order) + ", seat to bid " + std::to_string(g.tenderOrder) + ", " +
                          std::to_string(fs::Required(fs::CardManager::cardManager).TableCardLst.size()) +
                          " cards on the table, " +
                          "panel open " + (fs::SetPanel::openPnl ? "yes" : "no") + ")";
      return {false, "seed " + std::to_string(seed) + ", deal " + std::to_string(checker.deal) +
                         ": the game stopped moving" + state, checker.dealsEnded, 0};
    }

    // The panels' moments worth a picture.
    if (!shots.empty()) {
      auto ready = [](const fs::ui::Panel* p) { return p && p->IsOpen(); };
      if (!startPanelShot && fs::BetPanel::betPanel && ready(fs::BetPanel::betPanel->betPnl)) {
        shot("start-panel.png");
        startPanelShot = true;
      }
      fs::AuctionPanelKind open = fs::AuctionDriver_OpenPanel();
      if (!bidShot && open == fs::AuctionPanelKind::Bid) {
        shot("bid-panel.png");
        bidShot = true;
      }
      if (!declarationsShot && open == fs::AuctionPanelKind::Declarations) {
        shot("declarations-panel.png");
        declarationsShot = true;
      }
      if (!resultShot && fs::FinishPanel::finishPanel && ready(fs::FinishPanel::finishPanel->finishPnl)) {
        shot("result-table.png");
        resultShot = true;
      }
      // The win panel once its counter has counted up (2 s after its 0.5 s opening).
      if (!winShot && fs::WinPanel::winPanel && ready(fs::WinPanel::winPanel->winPnl)) {
        if (winOpenedAt < 0) winOpenedAt = app.clock().time;
        if (app.clock().time - winOpenedAt >= 2.2) {
          shot("win-panel.png");
          winShot = true;
        } else {
          continue;  // the player looks at it a while before closing it
        }
      }
    }

    // Seat 1 outside trick play: the match flow's panels and the auction, through real clicks.
    // The mode and stake change from match to match, within what the balance allows.
    {
      int k = checker.match;
      int mode = 1 + (k % 3), row = 1 + (k / 3) % 3;
      int gold = fs::Prefs_GetInt(fs::keys::kGoldCount);
      while (row > 1 && fs::Stake_Tiers(mode)[size_t(row - 1)] > gold) --row;
      while (mode > 1 && fs::Stake_Tiers(mode)[0] > gold) --mode;
      // The second match's start panel, once its mode and stake are chosen and before start.
      fs::BetPanel* bet = fs::BetPanel::betPanel;
      if (!shots.empty() && !stakePanelShot && k >= 1 && bet && bet->betPnl && bet->betPnl->IsOpen() &&
          bet->GetBetChoose() && fs::Prefs_GetInt(fs::keys::kGameMode) == mode) {
        shot("mode-stake-panel.png");
        stakePanelShot = true;
      }
      if (fs::MatchDriver_Act(app, mode, row)) continue;
      if (fs::AuctionDriver_Act(app, driverRng)) continue;
    }

    fs::StartTheGame& game = fs::Required(fs::StartTheGame::startTheGame);
    fs::CardManager& cm = fs::Required(fs::CardManager::cardManager);
    if (!firstTrickShot && checker.deal == 1 && cm.TableCardLst.size() == 4 && app.tweens().ActiveCount() == 0) {
      shot("first-trick.png");
      firstTrickShot = true;
    }
    if (!slamShot) {
      for (fs::eng::ObjectId o : cm.AllCards())
        if (app.world().Position(o).z < -2.5f) {
          shot("slam.png");
          slamShot = true;
          break;
        }
    }
    if (checker.dealEndShotDue && app.tweens().ActiveCount() == 0) {
      if (checker.dealsEnded == 1) shot("deal-end.png");
      checker.dealEndShotDue = false;
    }

    // Seat 1: when it is the human's turn, press the card the computer rule would play.
    bool humanTurn = game.gameState && game.order == 1 && !fs::SetPanel::openPnl;
    if (!humanTurn) {
      humanPending = false;
      dragStep = 0;
      continue;
    }
    if (humanPending) {
      if (dragStep == 1) {
        app.InjectPointer(fs::eng::PointerPhase::Moved, dragTo);
        dragStep = 2;
      } else if (dragStep == 2) {
        app.InjectPointer(fs::eng::PointerPhase::Ended, dragTo);
        dragStep = 3;
      }
      if (app.clock().time - humanSince > 5.0) {
        checker.Fail("seat 1's input did not play the card it was given");
      }
      continue;
    }
    const fs::DragAndDrop* dd = fs::DragAndDrop::dragAndDrop;
    if (app.tweens().ActiveCount() > 0 || (dd && dd->b)) continue;
    std::vector<fs::Card> hand = HumanHand();
    if (hand.empty()) continue;
    std::vector<fs::Card> table = cm.Cards(cm.TableCardLst);
    int pick = fs::CardChoice_Find(hand, table, fs::Required(fs::TrumpManager::trumpManager).trump);
    fs::eng::ObjectId card = HumanCardAt(size_t(pick));
    // Press on the card's visible part: its upper left corner, which the next row does not cover.
    fs::eng::Vec3 at = app.world().Position(card);
    fs::eng::Vec2 p = app.camera().WorldToScreen({at.x - 0.25f, at.y + 0.45f, at.z});
    app.InjectPointer(fs::eng::PointerPhase::Began, p);
    humanPending = true;
    humanSince = app.clock().time;
    if (mode == "tap") {
      app.InjectPointer(fs::eng::PointerPhase::Ended, p);
      dragStep = 0;
    } else {
      dragFrom = p;
      dragTo = app.camera().WorldToScreen({0, 2.2f, at.z});
      dragStep = 1;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::Game_SetObserver(nullptr);
  return {true, "", checker.dealsEnded, seconds, checker.matchesEnded};
}

}  // namespace fs
