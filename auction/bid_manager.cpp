/*
 * Runs the auction as a chain of timed steps. The opening gives the dealer the first bid;
 * SetTenderOrder then finds the seat to ask and either starts a computer turn or opens the bid
 * panel and stops, until HumanBid or HumanPass starts the chain again. Three passes lead to
 * EndAuction, which sets a computer declarer's trump or asks the human for one. Along the way the
 * same class keeps the labels, the turn arrow and the pass puff in line with the record.
 */
#include "shell/shared/bid_manager.h"

#include "auction/auction_panels.h"
#include "auction/how_many_numbers.h"
#include "auction/rules/computer_bid.h"
#include "common/game_observer.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"

namespace fs {
namespace {

// The turn arrow: where it starts, and per seat its angles and the end of its swing. Its view
// reads the x angle as the direction it points on the table.
constexpr eng::Vec3 kArrowStart{0, 4, -0.1f};
struct ArrowPose {
  eng::Vec3 euler;
  eng::Vec3 end;
};
constexpr ArrowPose kArrowPoses[4] = {
    {{0, -90, 90}, {0, 3, 0}},
    {{90, -90, 90}, {1, 4, 0}},
    {{180, -90, 90}, {0, 5, 0}},
    {{270, -90, 90}, {-1, 4, 0}},
};
constexpr float kArrowSwingSeconds = 0.5f;

// Where the pass puff plays at each seat, and its angles.
constexpr ArrowPose kPuffPlaces[4] = {
    {{-90, 0, 0}, {0, 0.7f, 0}},
    {{0, -90, 0}, {2.7f, 4.25f, 0}},
    {{90, 90, 0}, {0, 7.2f, 0}},
    {{0, 90, 0}, {-2.7f, 4.25f, 0}},
};

constexpr const char* kPassText = "PAS";

StartTheGame& Game() { return Required(StartTheGame::startTheGame); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TenderManager

void TenderManager::ReSetTender() {
  // finalOffer starts one step above the amount, so a human asked before any raise sees the panel
  // open at 290, equal to finalOffer.
  tender = kBidOpening;
  finalOffer = kBidFirstFinalOffer;
  bidCntTxt = std::to_string(kBidOpening);
}

void TenderManager::SetTender(int t) {
  tender = t;
  bidCntTxt = std::to_string(t);
  eng::Redraw_Request();
}

// ---------------------------------------------------------------------------------------------
// The record

void BidManager::Start() {
  tender = 0;
  p1Pas = p2Pas = p3Pas = p4Pas = false;
}

void BidManager::Update() {
  float dt = Game_App().clock().deltaTime;
  // While the clock stands still the puff is frozen and asks for no redraw.
  if (dustPasPs.HasLiveParticles() && dt > 0) {
    dustPasPs.Update(dt);
    eng::Redraw_Request();
  }
}

void BidManager::ResetIt() {
  static const std::string kNone = "0";
  p1Pas = p2Pas = p3Pas = p4Pas = false;
  passCount = 0;
  tender = 0;
  totalLit = {};
  p1TakenNumberTxt = kNone;
  for (auto* labels : {&bidCountTxt, &takesCountTxt, &openedNumberTxt, &trumpTotalTxt, &trumpTotalTxt1})
    labels->fill(kNone);
  humanDeciding_ = false;
  // Makes the first turn of the new deal wait for its own opening instead of relying on the old
  // one.
  openingMade_ = false;
  // The arrow of an abandoned auction must not point at a seat of the new deal.
  HideArrow();
  eng::Redraw_Request();
}

// Any seat outside 2 to 4 lands on seat 1, so a caller has to check the range before writing
// through the reference. OpenedCnt and Pas work the same way.
int& BidManager::Taken(int seat) {
  switch (seat) {
    case 2: return p2Taken;
    case 3: return p3Taken;
    case 4: return p4Taken;
    default: return p1Taken;
  }
}

int& BidManager::OpenedCnt(int seat) {
  switch (seat) {
    case 2: return p2OpenedCnt;
    case 3: return p3OpenedCnt;
    case 4: return p4OpenedCnt;
    default: return p1OpenedCnt;
  }
}

bool& BidManager::Pas(int seat) {
  switch (seat) {
    case 2: return p2Pas;
    case 3: return p3Pas;
    case 4: return p4Pas;
    default: return p1Pas;
  }
}

void BidManager::SetTaken(int plyr, int ttl) {
  if (plyr < 1 || plyr > 4) return;
  int& taken = Taken(plyr);
  taken += ttl;
  if (plyr == 1) p1TakenNumberTxt = std::to_string(taken);
  int sum = taken + OpenedCnt(plyr);
  takesCountTxt[size_t(plyr - 1)] = std::to_string(sum);
  // With a contract of 300 and 120 declared, the declarer's total lights once 180 points are
  // taken; another seat's total lights at its first credit, whatever the sum.
  if (plyr != tenderPlayer || sum >= tenderCount) totalLit[size_t(plyr - 1)] = true;
  eng::Redraw_Request();
}

// ---------------------------------------------------------------------------------------------
// What the table shows

void BidManager::StartStep(eng::Seq seq) {
  uint32_t group = StartTheGame::startTheGame ? StartTheGame::startTheGame->DealGroup() : 0;
  Game_Sequences().Start(std::move(seq), object(), group);
}

void BidManager::PoseArrow(int seat) {
  if (seat < 1 || seat > 4) return;
  eng::World& w = world();
  eng::Tweens& tw = Game_Tweens();
  // The old swing loops without end, so it has to be killed, or two tweens would move the arrow at
  // once.
  tw.Kill(tweener);
  const ArrowPose& pose = kArrowPoses[seat - 1];
  w.SetLocalRotation(aroow, pose.euler);
  w.SetPosition(aroow, kArrowStart);
  tweener = tw.Move(aroow, pose.end, kArrowSwingSeconds);
  tw.SetEase(tweener, eng::Ease::InOutSine);
  tw.SetLoops(tweener, -1, eng::LoopType::Yoyo);
  arrowSeat = seat;
  eng::Redraw_Request();
}

// Leaves the arrow object inactive, and PoseArrow does not wake it; the opening step does. The app
// checks let this run when no app exists, for instance from ResetIt.
void BidManager::HideArrow() {
  if (Game_HasApp()) Game_Tweens().Kill(tweener);
  tweener = {};
  arrowSeat = 0;
  if (!aroow.IsNull() && Game_HasApp()) world().SetActive(aroow, false);
}

void BidManager::PlayPass(int seat) {
  if (seat < 1 || seat > 4) return;
  const ArrowPose& place = kPuffPlaces[seat - 1];
  eng::World& w = world();
  w.SetPosition(dustPas, place.end);
  w.SetLocalRotation(dustPas, place.euler);
  dustPasPs.position = w.Position(dustPas);
  dustPasPs.Play();
  if (auto* audio = AudioControl::audioControl) audio->PlayBrush();
  eng::Redraw_Request();
}

void BidManager::CountHumanTotals() {
  HowManyNumbers* hm = HowManyNumbers::howManyNumbers;
  if (!hm) return;
  constexpr Suit kOrder[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
  for (size_t i = 0; i < 4; ++i) trumpTotalTxt1[i] = std::to_string(hm->CountIt(1, kOrder[i]));
  for (size_t i = 0; i < 4; ++i) trumpTotalTxt[i] = std::to_string(hm->CountIt(1, kOrder[i]));
}

// ---------------------------------------------------------------------------------------------
// The auction's steps

eng::Seq BidManager::SetTender() {
  co_await eng::Wait(2.0f);
  world().SetActive(aroow, true);
  tenderCount = kBidOpening;
  int dealer = Game().distributor;
  // The opening sets tenderPlayer but leaves tender at 0, so the dealer is not taken for the last
  // raiser and can still be asked when its turn comes.
  tenderPlayer = dealer;
  if (dealer >= 1 && dealer <= 4) {
    bidCountTxt[size_t(dealer - 1)] = std::to_string(kBidOpening);
    // The next seat wraps around: dealer 2 gives 3, dealer 4 gives 1.
    PoseArrow(dealer % 4 + 1);
  }
  openingMade_ = true;
  if (GameObserver* o = Game_Observer()) o->OnBid(dealer, kBidOpening);
  if (HowManyNumbers* hm = HowManyNumbers::howManyNumbers)
    for (int seat = 2; seat <= 4; ++seat) hm->WhatIsMyTrump(seat);
  eng::Redraw_Request();
}

eng::Seq BidManager::SetTenderOrder(float t) {
  co_await eng::Wait(t);
  // The first turn and the opening both wait 2 s from the deal, the opening started first; a
  // turn never acts before it.
  if (!openingMade_) co_await eng::WaitUntil([this] { return openingMade_; });
  PlateLight::plateLit = {};
  eng::Redraw_Request();
  if (passCount >= 3) {
    EndAuction();
    co_return;
  }
  StartTheGame& g = Game();
  for (int s = 1; s <= 4; ++s) {
    if (g.tenderOrder != s) continue;
    if (Pas(s)) {
      // The loop only counts up, so going past seat 4 needs a fresh step. With seats 3 and 4 out
      // and the turn at 3, it moves to 4, sets the turn to 1 and looks again a second later.
      if (s == 4) {
        g.tenderOrder = 1;
        StartStep(SetTenderOrder(1));
        co_return;
      }
      g.tenderOrder = s + 1;
      continue;
    }
    // The last raiser is not asked to outbid itself.
    if (tender == s) co_return;
    PlateLight::LightOnly(s);
    PoseArrow(s);
    if (s == 1) {
      // The totals come first because OpenIt copies them into the panel, and the flag is set
      // before the panel opens so that a press finds it. No step is started here: the chain rests
      // until the human decides.
      CountHumanTotals();
      humanDeciding_ = true;
      if (auto* panel = BidPanel::bidPanel) panel->OpenIt();
    } else {
      StartStep(SetTender(1.0f, s));
    }
    co_return;
  }
}

eng::Seq BidManager::SetTender(float t, int p) {
  co_await eng::Wait(t);
  HowManyNumbers& hm = Required(HowManyNumbers::howManyNumbers);
  TenderManager& tm = Required(TenderManager::tenderManager);
  StartTheGame& g = Game();
  std::optional<int> bid = Computer_Raise(hm.TakesCnt(p), tm.finalOffer, Game_Rng());
  if (bid) {
    g.order = p;
    tender = p;
    tenderPlayer = p;
    // The bid becomes the contract so far, the mark the next raise is weighed against and, below,
    // the panel's amount.
    tenderCount = tm.finalOffer = *bid;
    tm.SetTender(*bid);
    bidCountTxt[size_t(p - 1)] = std::to_string(*bid);
    if (GameObserver* o = Game_Observer()) o->OnBid(p, *bid);
  } else {
    Pas(p) = true;
    ++passCount;
    bidCountTxt[size_t(p - 1)] = kPassText;
    PlayPass(p);
    if (GameObserver* o = Game_Observer()) o->OnPass(p);
  }
  g.tenderOrder = p == 4 ? 1 : p + 1;
  eng::Redraw_Request();
  StartStep(SetTenderOrder(1.0f));
}

void BidManager::NextSeatAfterHuman() {
  StartTheGame& g = Game();
  // If seats 2 to 4 have all passed, the turn stays as it is; the next step then sees three passes
  // and ends the auction.
  if (!p2Pas)
    g.tenderOrder = 2;
  else if (!p3Pas)
    g.tenderOrder = 3;
  else if (!p4Pas)
    g.tenderOrder = 4;
}

bool BidManager::TakeHumanDecision() {
  // One decision of the human starts exactly one next turn; a press on a panel of an abandoned
  // deal only closes it.
  BidPanel* panel = BidPanel::bidPanel;
  bool decides = humanDeciding_ && (!panel || panel->OfRunningDeal());
  // Cleared whether or not the press counts, so a second press while the panel closes starts no
  // second turn.
  humanDeciding_ = false;
  if (!decides && panel) panel->CloseIt();
  return decides;
}

void BidManager::HumanBid() {
  if (!TakeHumanDecision()) return;
  BidPanel* panel = BidPanel::bidPanel;
  TenderManager& tm = Required(TenderManager::tenderManager);
  Game().order = 1;
  tender = 1;
  tenderPlayer = 1;
  tenderCount = tm.GetTender();
  // Computer seats weigh finalOffer, not the panel's amount, so without this they would raise
  // against the older bid.
  tm.SetFinalOffer();
  bidCountTxt[0] = std::to_string(tenderCount);
  if (GameObserver* o = Game_Observer()) o->OnBid(1, tenderCount);
  NextSeatAfterHuman();
  StartStep(SetTenderOrder(1.0f));
  if (panel) panel->CloseIt();
  eng::Redraw_Request();
}

void BidManager::HumanPass() {
  if (!TakeHumanDecision()) return;
  BidPanel* panel = BidPanel::bidPanel;
  PlayPass(1);
  ++passCount;
  bidCountTxt[0] = kPassText;
  // finalOffer is left alone by a pass, so the amount still standing on the panel does not enter
  // the computer seats' next raise.
  p1Pas = true;
  if (GameObserver* o = Game_Observer()) o->OnPass(1);
  NextSeatAfterHuman();
  StartStep(SetTenderOrder(1.0f));
  if (panel) panel->CloseIt();
  eng::Redraw_Request();
}

void BidManager::EndAuction() {
  StartTheGame& g = Game();
  HowManyNumbers* hm = HowManyNumbers::howManyNumbers;
  if (hm) {
    constexpr Suit kOrder[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
    for (size_t i = 0; i < 4; ++i) trumpTotalTxt1[i] = std::to_string(hm->CountIt(1, kOrder[i]));
    trumpTotalTxt = trumpTotalTxt1;
  }
  PlateLight::LightOnly(g.order);
  if (g.order >= 1 && g.order <= 4) bidCountTxt[size_t(g.order - 1)] = std::to_string(tenderCount);
  if (tenderPlayer == 1) {
    if (auto* panel = TrumpPanel1::trumpPanel1) panel->OpenIt();
  } else if (auto* tm = TrumpManager::trumpManager; tm && hm) {
    // The trump has to be set before the panel opens, since OpenIt picks the icon from it. For a
    // human declarer nothing is set here; the click on the trump-select panel does that.
    tm->SetTrump(hm->TrumpCode(tenderPlayer));
    if (auto* panel = TrumpPanel::trumpPanel) panel->OpenIt();
  }
  HideArrow();
  eng::Redraw_Request();
}

}  // namespace fs
