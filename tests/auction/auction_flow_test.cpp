// The auction on the real table scene: the forced opening, the turns and their times, the
// computer raises, the end at the third pass, and the declarer, contract and trump the rules
// give for the dealt hands.
#include <gtest/gtest.h>

#include <map>

#include "auction/rules/auction_sim.h"
#include "auction/rules/combinations.h"
#include "auction/rules/computer_bid.h"
#include "auction_table.h"
#include "shell/shared/plate_light.h"

namespace fs::test {
namespace {

constexpr double kSlack = 1e-6;
constexpr double kOneFrame = kFrame + 1e-4;

// The seat the next turn asks after `decider` decided, and whether the turn waits once more for
// passing over seat 4 that passed. 0 when the auction is over.
std::pair<int, bool> NextTurn(int decider, const std::array<bool, 5>& passed, int passes) {
  if (passes >= 3) return {0, false};
  int order = decider % 4 + 1;
  if (decider == 1) {
    order = 1;
    for (int s = 2; s <= 4; ++s)
      if (!passed[size_t(s)]) {
        order = s;
        break;
      }
  }
  bool extra = false;
  for (int guard = 0; guard < 8; ++guard) {
    if (!passed[size_t(order)]) return {order, extra};
    if (order == 4) {
      extra = true;
      order = 1;
    } else {
      ++order;
    }
  }
  return {0, extra};
}

// Follows the arrow and the panels every frame.
struct Watch {
  std::vector<std::pair<double, int>> poses;  // time, seat
  std::vector<double> bidPanelOpens;
  std::vector<int> bidPanelAmounts;  // the amount each time the panel opened
  std::vector<int> highestWhenOpened;
  double trumpSelectOpened = -1, trumpPanelOpened = -1;
  uint32_t lastTween = 0;
  bool bidOpen = false, selectOpen = false, trumpOpen = false;

  void Look(AuctionTable& t) {
    double now = t.app.clock().time;
    if (t.bm().tweener.value != lastTween && t.bm().arrowSeat != 0) {
      lastTween = t.bm().tweener.value;
      poses.push_back({now, t.bm().arrowSeat});
    }
    bool b = !t.bidPanel().IsClosing();
    if (b && !bidOpen) {
      bidPanelOpens.push_back(now);
      bidPanelAmounts.push_back(t.tm().tender);
      highestWhenOpened.push_back(t.bm().tenderCount);
    }
    bidOpen = b;
    bool s = !t.trumpSelect().IsClosing();
    if (s && !selectOpen) trumpSelectOpened = now;
    selectOpen = s;
    bool p = !t.trumpPanel().IsClosing();
    if (p && !trumpOpen) trumpPanelOpened = now;
    trumpOpen = p;
  }
};

// Plays one deal's auction with the human on the computer rule, every raise drawn from the
// game's own random source, and checks it step by step against the rules.
void CheckOneAuction(AuctionTable& t, Watch& w) {
  double dealTime = t.rec.events.back().time;
  ASSERT_EQ(t.rec.events.back().kind, AuctionEvent::Deal);
  const int dealer = t.rec.dealer;
  ASSERT_TRUE(t.RunUntil(
      [&] {
        w.Look(t);
        return t.PlayStarted();
      },
      200.0f, /*drive=*/true, &t.app.rng()));

  // The forced opening, 2 s after the deal.
  std::vector<AuctionEvent> bids = t.rec.OfKind(AuctionEvent::Bid);
  ASSERT_FALSE(bids.empty());
  EXPECT_EQ(bids[0].seat, dealer);
  EXPECT_EQ(bids[0].amount, 280);
  EXPECT_NEAR(bids[0].time - dealTime, 2.0, kOneFrame);

  // The computer seats' plans are the rule's for their dealt hands.
  std::map<int, ComputerPlan> plans;
  for (const AuctionEvent& e : t.rec.OfKind(AuctionEvent::Plan)) plans[e.seat] = {e.code, e.amount};
  ASSERT_EQ(plans.size(), 3u);
  for (int seat = 2; seat <= 4; ++seat) {
    ComputerPlan rule = Computer_Plan(t.rec.hands[size_t(seat - 1)]);
    EXPECT_EQ(plans[seat].trumpCode, rule.trumpCode) << "seat " << seat;
    EXPECT_EQ(plans[seat].ceiling, rule.ceiling) << "seat " << seat;
  }

  // Turn by turn: the right seat acts, 1 s after its arrow; the arrow comes 1 s after the last
  // decision (2 s when it passes over seat 4 that passed); computer raises stay within ceilings.
  std::vector<AuctionEvent> decisions = t.rec.Decisions();
  ASSERT_GE(w.poses.size(), 1u);
  // The opening and the first turn both pose the arrow for the first bidder; in one frame the
  // watch sees the two as one.
  bool firstTurnSeen = w.poses.size() > 1 && w.poses[1].second == w.poses[0].second &&
                       w.poses[1].first - w.poses[0].first < 4 * kOneFrame;
  if (!firstTurnSeen) w.poses.insert(w.poses.begin() + 1, w.poses[0]);
  EXPECT_EQ(w.poses[0].second, dealer % 4 + 1);
  EXPECT_NEAR(w.poses[0].first, bids[0].time, kSlack);
  std::array<bool, 5> passed{};
  int passes = 0, highest = 280, finalOffer = 290, highestSeat = dealer;
  size_t pose = 1;
  int expectedSeat = dealer % 4 + 1;
  bool extraWait = false;
  double lastDecision = -1;
  for (const AuctionEvent& d : decisions) {
    SCOPED_TRACE("decision of seat " + std::to_string(d.seat) + " at " + std::to_string(d.time));
    ASSERT_LT(pose, w.poses.size());
    EXPECT_EQ(d.seat, expectedSeat);
    EXPECT_EQ(w.poses[pose].second, d.seat);
    if (lastDecision < 0) {
      EXPECT_NEAR(w.poses[pose].first, bids[0].time, 3 * kOneFrame) << "the first turn";
    } else {
      double gap = w.poses[pose].first - lastDecision;
      double want = extraWait ? 2.0 : 1.0;
      EXPECT_GE(gap, want - kSlack);
      EXPECT_LE(gap, want + 2 * kOneFrame);
    }
    if (d.seat != 1) {
      double gap = d.time - w.poses[pose].first;
      EXPECT_GE(gap, 1.0 - kSlack);
      EXPECT_LE(gap, 1.0 + kOneFrame);
    }
    if (d.kind == AuctionEvent::Bid) {
      EXPECT_GT(d.amount, highest);
      if (d.seat != 1) {
        int ceiling = plans[d.seat].ceiling;
        EXPECT_GT(ceiling, finalOffer);
        EXPECT_LE(d.amount, ceiling);
        EXPECT_GT(d.amount, finalOffer);
        if (ceiling <= finalOffer + 50) {
          EXPECT_EQ(d.amount, ceiling);
        } else if (ceiling <= finalOffer + 100) {
          EXPECT_LE(d.amount, finalOffer + 40);
        } else {
          EXPECT_LE(d.amount, finalOffer + 90);
        }
      }
      highest = finalOffer = d.amount;
      highestSeat = d.seat;
    } else {
      if (d.seat != 1) {
        EXPECT_LE(plans[d.seat].ceiling, finalOffer);
      }
      passed[size_t(d.seat)] = true;
      ++passes;
    }
    lastDecision = d.time;
    ++pose;
    auto next = NextTurn(d.seat, passed, passes);
    expectedSeat = next.first;
    extraWait = next.second;
  }
  EXPECT_EQ(passes, 3) << "the auction ends at the third pass";
  EXPECT_EQ(expectedSeat, 0);

  // The contract: the last raiser, or the dealer at 280; named 1 s after the third pass.
  const AuctionEvent* contract = t.rec.Last(AuctionEvent::Contract);
  ASSERT_NE(contract, nullptr);
  EXPECT_EQ(contract->seat, highestSeat);
  EXPECT_EQ(contract->amount, highest);
  EXPECT_EQ(t.bm().tenderPlayer, highestSeat);
  EXPECT_EQ(t.bm().tenderCount, highest);
  double endTime = highestSeat == 1 ? w.trumpSelectOpened : w.trumpPanelOpened;
  EXPECT_GE(endTime - lastDecision, 1.0 - kSlack);
  EXPECT_LE(endTime - lastDecision, 1.0 + 2 * kOneFrame);

  // The same auction at the rules level, from the same random source.
  ASSERT_TRUE(t.rec.rngAtOpening.has_value());
  Rng replay = *t.rec.rngAtOpening;
  std::array<std::span<const Card>, 4> hands;
  // The human's hand as it was counted: its rows hold the same cards as dealt.
  for (size_t s = 0; s < 4; ++s) hands[s] = t.rec.hands[s];
  AuctionOutcome rules = Auction_Simulate(hands, dealer, replay);
  EXPECT_EQ(rules.declarer, contract->seat);
  EXPECT_EQ(rules.contract, contract->amount);
  EXPECT_EQ(rules.trump, contract->trump);
  for (const AuctionEvent& e : t.rec.OfKind(AuctionEvent::Declared)) {
    EXPECT_EQ(e.amount, rules.declared[size_t(e.seat - 1)]) << "seat " << e.seat;
    EXPECT_EQ(t.bm().OpenedCnt(e.seat), e.amount);
  }

  // Play starts with the declarer to lead.
  EXPECT_TRUE(t.game().gameState);
  EXPECT_EQ(t.game().order, highestSeat);
}

TEST(AuctionFlow, GivenSeveralSeeds_WhenEverySeatBidsByTheRule_ThenEachAuctionEndsAsTheRulesSay) {
  int humanDeclarers = 0, computerDeclarers = 0, raisedAuctions = 0;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    AuctionTable t(seed);
    ASSERT_TRUE(t.StartMatch());
    for (int deal = 0; deal < 2; ++deal) {
      SCOPED_TRACE("deal " + std::to_string(deal + 1));
      if (deal > 0) t.game().ReDistributionAgain();
      Watch w;
      CheckOneAuction(t, w);
      if (HasFatalFailure()) return;
      (t.bm().tenderPlayer == 1 ? humanDeclarers : computerDeclarers)++;
      if (t.bm().tenderCount > 280) ++raisedAuctions;
      // The bid panel opened 10 above the highest bid each time the human was asked.
      for (size_t i = 0; i < w.bidPanelAmounts.size(); ++i)
        EXPECT_EQ(w.bidPanelAmounts[i], w.highestWhenOpened[i] + 10);
    }
  }
  // The seeds cover both roads to trick play and auctions with raises.
  EXPECT_GT(humanDeclarers, 0);
  EXPECT_GT(computerDeclarers, 0);
  EXPECT_GT(raisedAuctions, 0);
}

TEST(AuctionFlow, GivenTheHumanDealsAndTheOthersPass_ThenTheHumanDeclaresAt280WithoutBeingAsked) {
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    AuctionTable t(21, turkish);
    ASSERT_TRUE(t.StartMatch());
    t.game().StartContinueGame();  // the next deal: dealer 1, the seat after it bids first
    ASSERT_EQ(t.game().distributor, 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
    t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
    bool bidPanelOpened = false;
    ASSERT_TRUE(t.RunUntil(
        [&] {
          bidPanelOpened = bidPanelOpened || t.bidPanel().IsShown();
          return t.trumpSelect().IsOpen();
        },
        15.0f));
    EXPECT_FALSE(bidPanelOpened) << "the human is not asked";
    std::vector<AuctionEvent> d = t.rec.Decisions();
    ASSERT_EQ(d.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d[size_t(i)].kind, AuctionEvent::Pass);
      EXPECT_EQ(d[size_t(i)].seat, i + 2);
    }
    EXPECT_EQ(t.bm().tenderPlayer, 1);
    EXPECT_EQ(t.bm().tenderCount, 280);
    EXPECT_EQ(t.bm().bidCountTxt[0], "280");
    EXPECT_EQ(t.bm().bidCountTxt[1], "PAS");
    EXPECT_TRUE(PlateLight::plateLit[0]);
    EXPECT_EQ(t.trumpSelect().trumpPnl1Title->text, turkish ? "KOZ SEÇ" : "TRUMP SELECT");
    EXPECT_TRUE(SetPanel::openPnl);
    EXPECT_FALSE(t.bm().aroow.IsNull() ? false : t.app.world().IsActive(t.bm().aroow));
    EXPECT_EQ(t.rec.Last(AuctionEvent::Contract), nullptr) << "trump is not named yet";

    // The human picks Diamonds: the select panel closes, the badge shows Diamonds on its red
    // ground and the declarations panel opens at seat 1.
    ASSERT_TRUE(t.trumpSelect().Click("diamonds"));
    EXPECT_TRUE(t.trumpSelect().IsClosing());
    TrumpManager& trump = *TrumpManager::trumpManager;
    EXPECT_EQ(trump.trump, Suit::Diamonds);
    EXPECT_TRUE(trump.badgeShown);
    EXPECT_EQ(trump.badgeBg, 6);
    EXPECT_FALSE(t.showHand().IsClosing());
    EXPECT_EQ(t.sh().showPlyr, 1);
    EXPECT_FALSE(t.sh().previousBtn->visible);
    EXPECT_TRUE(t.sh().nextBtn->visible);
    const AuctionEvent* c = t.rec.Last(AuctionEvent::Contract);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->seat, 1);
    EXPECT_EQ(c->amount, 280);
    EXPECT_EQ(c->trump, Suit::Diamonds);
  }
}

TEST(AuctionFlow, GivenNobodyRaisesAComputerDealer_ThenItDeclaresAt280AndBothPanelsOpen) {
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    AuctionTable t(5, turkish);
    ASSERT_TRUE(t.StartMatch());
    ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
    ASSERT_EQ(t.game().distributor, 4);
    t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
    ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 5.0f));
    EXPECT_EQ(t.bidPanel().bidPnlTitle->text, turkish ? "İHALE" : "TENDER");
    EXPECT_EQ(t.bidPanel().bidPnlTitle1->text, turkish ? "Koz göre açılan sayılar" : "Numbers opened by trump");
    EXPECT_EQ(t.bidPanel().okBtn->text, turkish ? "ARTTIR" : "INCREASE");
    EXPECT_EQ(t.bidPanel().pasBtn->text, "PAS");
    ASSERT_TRUE(t.bidPanel().Click("pas"));
    ASSERT_TRUE(t.RunUntil([&] { return t.trumpPanel().IsOpen(); }, 10.0f));

    // Seats 1, 2 and 3 passed; the dealer was never asked.
    std::vector<AuctionEvent> d = t.rec.Decisions();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].seat, 1);
    EXPECT_EQ(d[1].seat, 2);
    EXPECT_EQ(d[2].seat, 3);
    EXPECT_EQ(t.bm().tenderPlayer, 4);
    EXPECT_EQ(t.bm().tenderCount, 280);
    EXPECT_EQ(t.game().order, 4);
    EXPECT_TRUE(PlateLight::plateLit[3]);
    Suit named = *Suit_FromTrumpCode(t.hm().p4Trump);
    EXPECT_EQ(TrumpManager::trumpManager->trump, named);
    EXPECT_EQ(TrumpManager::trumpManager->badgeBg, (named == Suit::Hearts || named == Suit::Diamonds) ? 6 : 7);
    // The trump panel announces it in front of the declarations panel, open at seat 1.
    EXPECT_EQ(t.trumpPanel().trumpPnlTitle->text, turkish ? "KOZ" : "TRUMP");
    EXPECT_EQ(t.trumpPanel().okBtn->text, turkish ? "TAMAM" : "OK");
    ui::Image* icons[4] = {t.trumpPanel().clubsIcon, t.trumpPanel().spadesIcon, t.trumpPanel().diamondsIcon,
                           t.trumpPanel().heartsIcon};
    for (Suit s : kSuitsInDeckOrder) EXPECT_EQ(icons[int(s)]->visible, s == named) << Suit_Tag(s);
    EXPECT_FALSE(t.showHand().IsClosing());
    EXPECT_GT(t.trumpPanel().layer, t.showHand().layer);
    EXPECT_EQ(t.sh().showPlyr, 1);

    // OK closes only the trump panel; play waits for the declarations panel.
    ASSERT_TRUE(t.trumpPanel().Click("ok"));
    t.Run(0.5f);
    EXPECT_FALSE(t.trumpPanel().IsShown());
    EXPECT_TRUE(t.showHand().IsOpen());
    EXPECT_FALSE(t.game().gameState);
  }
}

TEST(AuctionFlow, GivenARaiseAndThreePasses_ThenTheRaiserDeclaresAndIsNotAskedAgain) {
  AuctionTable t(8);
  ASSERT_TRUE(t.StartMatch());
  t.game().StartContinueGame();  // dealer 1; seat 2 bids first
  ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
  t.hm().p2TakesCnt = 330;  // within 50 of the final offer: seat 2 bids exactly its ceiling
  t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
  ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 10.0f));
  ASSERT_TRUE(t.bidPanel().Click("pas"));
  ASSERT_TRUE(t.RunUntil([&] { return t.trumpPanel().IsOpen(); }, 10.0f));
  std::vector<AuctionEvent> d = t.rec.Decisions();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].kind, AuctionEvent::Bid);
  EXPECT_EQ(d[0].seat, 2);
  EXPECT_EQ(d[0].amount, 330);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(d[i].kind, AuctionEvent::Pass);
  EXPECT_EQ(t.bm().tenderPlayer, 2);
  EXPECT_EQ(t.bm().tenderCount, 330);
  EXPECT_EQ(t.bm().bidCountTxt[1], "330");
  EXPECT_EQ(t.game().order, 2);
}

}  // namespace
}  // namespace fs::test
