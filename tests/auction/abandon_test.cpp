// A deal abandoned in the middle of its auction: no step, decision or panel of the old deal acts
// on the new one, and the new deal's auction runs from its own forced opening.
#include <gtest/gtest.h>

#include "auction/auction_scene.h"
#include "auction_table.h"

namespace fs::test {
namespace {

enum class Stage {
  BeforeOpening,         // the forced opening still waits
  ComputerDeciding,      // a computer seat's decision waits
  TurnWaiting,           // the next turn's wait runs
  BidPanelOpen,          // the human decides
  TrumpSelectOpen,       // the human declarer names trump
  TrumpAndDeclarations,  // a computer declarer's trump and the declarations panel
  DeclarationsOpen,      // the declarations panel alone
};

struct Case {
  const char* name;
  Stage stage;
};

// Brings the first deal to the stage. The computer seats never raise, so the roads are known.
void ToStage(AuctionTable& t, Stage stage) {
  bool humanDeals = stage == Stage::ComputerDeciding || stage == Stage::TurnWaiting ||
                    stage == Stage::TrumpSelectOpen;
  ASSERT_TRUE(t.StartMatch());
  if (humanDeals) t.game().StartContinueGame();  // dealer 1: seats 2, 3, 4 bid first
  if (stage == Stage::BeforeOpening) {
    t.Run(1.0f);
    return;
  }
  ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
  t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
  switch (stage) {
    case Stage::ComputerDeciding:
      ASSERT_TRUE(t.RunUntil([&] { return t.bm().arrowSeat == 2; }, 3.0f));
      t.Run(0.5f);
      return;
    case Stage::TurnWaiting:
      ASSERT_TRUE(t.RunUntil([&] { return !t.rec.Decisions().empty(); }, 5.0f));
      t.Run(0.5f);
      return;
    case Stage::BidPanelOpen: ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 5.0f)); return;
    case Stage::TrumpSelectOpen: ASSERT_TRUE(t.RunUntil([&] { return t.trumpSelect().IsOpen(); }, 10.0f)); return;
    case Stage::TrumpAndDeclarations:
    case Stage::DeclarationsOpen:
      ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 5.0f));
      ASSERT_TRUE(t.bidPanel().Click("pas"));
      ASSERT_TRUE(t.RunUntil([&] { return t.trumpPanel().IsOpen(); }, 10.0f));
      if (stage == Stage::DeclarationsOpen) {
        ASSERT_TRUE(t.trumpPanel().Click("ok"));
        t.Run(0.3f);
      }
      return;
    default: return;
  }
}

bool AnyAuctionPanelShown(AuctionTable& t) {
  return t.bidPanel().IsShown() || t.trumpPanel().IsShown() || t.trumpSelect().IsShown() || t.showHand().IsShown();
}

TEST(AbandonedAuction, GivenARedealAtAnyStage_ThenNothingOfTheOldDealActsOnTheNewOne) {
  const Case cases[] = {
      {"before the forced opening", Stage::BeforeOpening},
      {"while a computer seat decides", Stage::ComputerDeciding},
      {"while the next turn waits", Stage::TurnWaiting},
      {"with the bid panel open", Stage::BidPanelOpen},
      {"with the trump-select panel open", Stage::TrumpSelectOpen},
      {"with the trump and declarations panels open", Stage::TrumpAndDeclarations},
      {"with the declarations panel open", Stage::DeclarationsOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuctionTable t(31);
    ToStage(t, c.stage);
    if (HasFatalFailure()) return;
    const int oldDealer = t.game().distributor;

    t.game().ReDistributionAgain();
    const double redealt = t.app.clock().time;
    const size_t mark = t.rec.events.size();
    const int newDealer = t.game().distributor;
    EXPECT_EQ(newDealer, oldDealer % 4 + 1);
    // The old deal's panels, pressed before they have closed, decide nothing.
    t.bidPanel().Click("ok");
    t.bidPanel().Click("pas");
    t.trumpSelect().Click("hearts");
    t.trumpPanel().Click("ok");
    t.showHand().Click("close");
    EXPECT_FALSE(t.game().gameState);

    t.Run(0.4f);
    EXPECT_FALSE(AnyAuctionPanelShown(t));
    EXPECT_FALSE(SetPanel::openPnl);
    EXPECT_FALSE(t.app.world().IsActive(t.bm().aroow));
    t.Run(1.5f);
    // Nothing happens until the new deal's opening: no decision, plan, contract or play.
    for (size_t i = mark; i < t.rec.events.size(); ++i) {
      const AuctionEvent& e = t.rec.events[i];
      ADD_FAILURE() << "event " << int(e.kind) << " of seat " << e.seat << " at " << e.time - redealt << " s";
    }
    EXPECT_EQ(t.bm().bidCountTxt, (std::array<std::string, 4>{"0", "0", "0", "0"}));

    // The new deal's own opening, 2 s after the redeal, then its auction to trick play.
    ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 1.0f));
    std::vector<AuctionEvent> bids = t.rec.OfKind(AuctionEvent::Bid);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(bids[0].seat, newDealer);
    EXPECT_NEAR(bids[0].time - redealt, 2.0, 2 * kFrame);
    ASSERT_TRUE(t.RunUntil([&] { return t.PlayStarted(); }, 200.0f, /*drive=*/true));
    ExpectOneDecisionPerTurn(t.rec.Decisions(), newDealer);
    EXPECT_EQ(t.rec.OfKind(AuctionEvent::Contract).size(), 1u);
  }
}

TEST(AbandonedAuction, GivenTheAbandonCall_ThenEveryAuctionPanelClosesAndTheArrowStops) {
  AuctionTable t(32);
  ToStage(t, Stage::TrumpAndDeclarations);
  if (HasFatalFailure()) return;
  AuctionScene_Abandon();
  EXPECT_TRUE(t.trumpPanel().IsClosing());
  EXPECT_TRUE(t.showHand().IsClosing());
  EXPECT_FALSE(SetPanel::openPnl);
  EXPECT_FALSE(t.app.world().IsActive(t.bm().aroow));
  EXPECT_EQ(t.bm().arrowSeat, 0);
  EXPECT_FALSE(t.app.tweens().IsActive(t.bm().tweener));
  t.Run(0.3f);
  EXPECT_FALSE(AnyAuctionPanelShown(t));
}

}  // namespace
}  // namespace fs::test
