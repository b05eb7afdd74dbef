// Whole deals played headless on the simulated clock through the real table scene, with the
// table's invariants checked every frame. Seats 2 to 4 play by their rule; seat 1 is driven
// through the real mouse input (a press and release, or a drag, on the card the computer rule
// would choose). Used by the autoplay tool, its benchmark and the tests.
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "auction/auction_driver.h"
#include "auction/rules/card_choice.h"
#include "common/game_observer.h"
#include "engine/kv_store.h"
#include "engine/video.h"
#include "match/ads_panel.h"
#include "match/bet_panel.h"
#include "match/give_gold_daily_panel.h"
#include "match/gold_manager.h"
#include "match/match_driver.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/system_language.h"
#include "shell/autoplay.h"
#include "shell/consent_flow.h"
#include "shell/game_services.h"
#include "shell/services/advertising.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/prompt_panels.h"
#include "shell/shared/scene_index.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/shared/ui.h"
#include "shell/settings_panel.h"
#include "shell/system_monitor.h"
#include "shell/table_harness.h"
#include "shell/table_views.h"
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
    if (!trace) return;
    *trace << j.dump() << '\n';
    if (!*trace) Fail("the trace could not be written: " + std::string(std::strerror(errno)));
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
    if (!trace) return {false, "cannot write the trace " + tracePath + ": " + std::strerror(errno), 0, 0};
    checker.trace = &trace;
  }
  if (!shots.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(shots, ec);
    std::error_code statEc;
    if (!std::filesystem::is_directory(shots, statEc))
      return {false, "cannot make the screenshot folder " + shots + ": " + (ec ? ec : statEc).message(), 0, 0};
  }
  // With pictures due, the advertising layer is switched to require consent, so that the check
  // scene shows its form to be pictured and answered (the answer kept in memory, for this run).
  struct AdsLayer {
    std::unique_ptr<fs::Advertising> previous;
    bool installed = false;
    ~AdsLayer() {
      if (installed) fs::Advertising_Install(std::move(previous));
    }
  } adsLayer;
  if (!shots.empty()) {
    auto layer = std::make_unique<fs::Advertising>(fs::AdvertisingOptions{});
    layer->SetConsentRequiredForTesting(true);
    adsLayer.previous = fs::Advertising_Install(std::move(layer));
    adsLayer.installed = true;
  }

  fs::TableHarnessOptions harnessOptions;
  std::filesystem::path dataDir;
  std::optional<fs::eng::InstanceLock> lock;  // held while the matches run, as the game holds it
  if (!options.data.empty()) {
    std::string error;
    dataDir = fs::eng::Paths_DataDir(std::filesystem::path(options.data), &error);
    if (dataDir.empty()) return {false, error, 0, 0};
    lock.emplace(fs::eng::InstanceLock::Take(dataDir));
    if (lock->State() == fs::eng::InstanceLockState::HeldElsewhere)
      return {false, "another fourseat is already running on the data folder " + dataDir.string(), 0, 0};
    harnessOptions.storeFile = fs::eng::Paths_SettingsFile(dataDir);
  }
  harnessOptions.seed = seed;
  harnessOptions.video = !shots.empty();
  harnessOptions.turkish = fs::eng::SystemLanguage_IsTurkish();  // LANG=tr_TR.UTF-8 shows the Turkish texts
  harnessOptions.observer = &checker;
  harnessOptions.before = [&](fs::eng::KvStore& store) { store.SetInt(fs::keys::kToTthrowPaper, mode == "tap" ? 1 : 2); };
  harnessOptions.loadScene = false;  // the road starts at the launch scene, below
  fs::TableHarness harness(harnessOptions);
  fs::eng::App& app = harness.app;
  if (!harness.setupError.empty()) return {false, harness.setupError, 0, 0};
  // The whole road from the launch scene, on the embedded hosted database in the data folder (or
  // in a folder of its own without one).
  fs::GameServicesOptions services;
  services.dataDir = dataDir;
  services.devMode = true;
  services.turkish = harnessOptions.turkish;
  fs::GameServices game(app, services);
  app.LoadScene(fs::kSceneLaunch);
  bool launchShot = false, checkShot = false;

  auto shot = [&](const std::string& name) {
    if (shots.empty()) return;
    std::string path = (std::filesystem::path(shots) / name).string();
    if (!app.SaveScreenshot(path)) checker.Fail("the screenshot " + path + " could not be written");
  };
  // Runs the game on for `seconds` of game time (panels animating; nobody plays meanwhile).
  auto advance = [&](float seconds) {
    for (int i = 0; i < int(seconds * 30.0f + 0.5f); ++i) app.Step(1.0f / 30.0f);
  };
  // The double offer's watch road, from the win panel, to its no-ad message.
  auto offerShot = [&] {
    fs::WinPanel* win = fs::WinPanel::winPanel;
    fs::AdsPanel* ads = fs::AdsPanel::adsPanel;
    if (!win || !ads || !win->winPnl->Click("double")) return;
    advance(0.3f);
    ads->adsPnl1->Click("rewardedBtn2");
    advance(3.4f);
    shot("offer.png");
    ads->adsPnl1->Click("close");
    advance(0.3f);
  };
  // The panels this build never opens by itself, opened by hand over the table and closed again.
  auto byHandShots = [&] {
    fs::PausePanel& pause = fs::Required(fs::PausePanel::pausePanel);
    pause.OpenIt();
    advance(0.5f);  // open, and game time stopped
    shot("stop-screen.png");
    pause.CloseIt();
    app.clock().timeScale = 1;
    advance(0.3f);
    fs::Required(fs::GiveUsRatePanel::giveUsRatePanel).OpenIt();
    advance(0.4f);
    shot("share.png");
    fs::GiveUsRatePanel::giveUsRatePanel->giveUsRatePnl->Click("later");
    advance(0.3f);
    fs::Required(fs::OtherOurGamesPanel::otherOurGamesPanel).OpenIt();
    advance(0.4f);
    shot("other-games.png");
    fs::OtherOurGamesPanel::otherOurGamesPanel->otherOurGamesPnl->Click("later");
    advance(0.3f);
  };
  bool offerDone = false, byHandDone = false;
  bool firstTrickShot = false, slamShot = false;
  int settingsTour = 0;  // 0 to come, 1 opening, 2 on the names tab, 3 done
  bool humanPending = false;
  double humanSince = 0;

  auto start = std::chrono::steady_clock::now();
  const double kMaxGameSeconds = 400.0 * std::max(double(deals), 5.0 * options.matches) + 60.0;
  fs::Rng driverRng(seed * 7919 + 13);
  auto done = [&] { return options.matches > 0 ? checker.matchesEnded >= options.matches : checker.dealsEnded >= deals; };
  double winOpenedAt = -1;
  int giftStep = 0;  // 0 to do, 1 opening, 2 closing, 3 done
  double giftSince = 0;
  bool startPanelShot = false, stakePanelShot = false, bidShot = false, declarationsShot = false, resultShot = false,
       winShot = false;
  while (!done()) {
    if (app.CurrentScene() != fs::kSceneTable) {
      // The start-up scenes: a picture of each, then on to the table.
      game.WaitForAnswers();
      if (!launchShot && app.CurrentScene() == fs::kSceneLaunch && app.clock().time >= 1.0) {
        shot("launch.png");
        launchShot = true;
      }
      if (!checkShot && app.CurrentScene() == fs::kSceneCheck) {
        shot("check.png");
        checkShot = true;
      }
      // The consent form, once open: pictured, then answered.
      if (fs::ConsentFormPanel* form = fs::ConsentFormPanel::consentFormPanel;
          app.CurrentScene() == fs::kSceneCheck && form && form->panel && form->panel->IsOpen()) {
        shot("consent.png");
        form->panel->Click("consent");
      }
      app.Step(1.0f / 60.0f);
      start = std::chrono::steady_clock::now();  // deals per second count from the table on
      if (app.clock().time > 60.0) {
        return {false, "seed " + std::to_string(seed) + ": the start-up did not reach the table", 0, 0};
      }
      continue;
    }
    float dt = harness.NextStep();
    // With screenshots due, step finely enough to catch the moments they show.
    if (!shots.empty() && (checker.dealsEnded < 1 || !winShot)) dt = std::min(dt, 1.0f / 30.0f);
    app.Step(dt);

    std::string problem = harness.CardProblem();
    if (!problem.empty()) checker.Fail(problem);
    if (!checker.failure.empty()) {
      return {false, "seed " + std::to_string(seed) + ", deal " + std::to_string(checker.deal) + ": " + checker.failure,
              checker.dealsEnded, 0};
    }
    if (app.clock().time > kMaxGameSeconds) {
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
        giftSince = app.clock().time;
      }
      // The daily gift, from the first start panel: the gold button pressed, the panel pictured
      // with today's day on offer, and closed again. No day is taken: the pictures never change
      // the game's gold, so a run with them plays as one without.
      if (startPanelShot && giftStep < 3) {
        fs::GiveGoldDailyPanel* gift = fs::GiveGoldDailyPanel::giveGoldDailyPanel;
        auto press = [&](fs::eng::Vec2 p) {
          app.InjectPointer(fs::eng::PointerPhase::Began, p);
          app.InjectPointer(fs::eng::PointerPhase::Ended, p);
        };
        if (!gift) {
          giftStep = 3;
        } else if (giftStep == 0 && app.clock().time - giftSince >= 1.2) {  // the balance has counted up
          fs::eng::Rect badge = fs::GoldManager::BadgeRect();
          press({badge.x + badge.w * 0.5f, badge.y + badge.h * 0.5f});
          giftStep = 1;
        } else if (giftStep == 1 && ready(gift->giveGoldDailyPnl)) {
          shot("daily-gift.png");
          press(gift->giveGoldDailyPnl->ScreenCenter("close"));
          giftStep = 2;
        } else if (giftStep == 2 && !gift->giveGoldDailyPnl->IsShown()) {
          giftStep = 3;
        }
        if (giftStep < 3) continue;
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
          if (!offerDone) {
            offerShot();
            offerDone = true;
          }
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

    // Once, at seat 1's first turn: the settings panel opened through its button on the table,
    // pictured on both tabs, then closed.
    if (!shots.empty() && settingsTour < 3) {
      fs::SettingsPanel& settings = fs::Required(fs::SettingsPanel::settingsPanel);
      auto press = [&](const fs::ui::Panel& panel, const std::string& widget) {
        fs::eng::Vec2 p = panel.ScreenCenter(widget);
        app.InjectPointer(fs::eng::PointerPhase::Began, p);
        app.InjectPointer(fs::eng::PointerPhase::Ended, p);
      };
      if (settingsTour == 0 && game.gameState && game.order == 1 && !fs::SetPanel::openPnl && !humanPending &&
          app.tweens().ActiveCount() == 0) {
        press(*settings.settingsButtonBar, "settings");
        settingsTour = 1;
        continue;
      }
      if (settingsTour == 1) {
        if (settings.settingsPnl->IsOpen()) {
          shot("settings.png");
          press(*settings.settingsPnl, "namesBtn");
          settingsTour = 2;
        }
        continue;
      }
      if (settingsTour == 2) {
        if (!settings.SettingsTabShown()) {
          shot("names.png");
          press(*settings.settingsPnl, "close");
          settingsTour = 3;
        }
        continue;
      }
    }

    // Seat 1: when it is the human's turn, press the card the computer rule would play.
    bool humanTurn = game.gameState && game.order == 1 && !fs::SetPanel::openPnl;
    if (!shots.empty() && !byHandDone && humanTurn && checker.deal == 2 && cm.TableCardLst.size() == 2 &&
        app.tweens().ActiveCount() == 0) {
      byHandShots();
      byHandDone = true;
      continue;
    }
    if (!humanTurn) {
      humanPending = false;
      continue;
    }
    if (humanPending) {
      if (app.clock().time - humanSince > 5.0) checker.Fail("seat 1's input did not play the card it was given");
      continue;
    }
    if (harness.PlaySeat1(mode == "drag")) {
      humanPending = true;
      humanSince = app.clock().time;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (trace.is_open()) {
    trace.close();  // the last lines reach the file here: a full disk shows now
    if (trace.fail())
      return {false, "the trace could not be written to " + tracePath + ": " + std::strerror(errno),
              checker.dealsEnded, seconds, checker.matchesEnded};
  }
  return {true, "", checker.dealsEnded, seconds, checker.matchesEnded};
}

}  // namespace fs
