// The human's bid panel on the real table scene: the amount it opens at, plus and minus within
// their bounds, and one decision per turn however the buttons are pressed.
#include <gtest/gtest.h>

#include "auction/rules/computer_bid.h"
#include "auction_table.h"

namespace fs::test {
namespace {

using eng::PointerPhase;

// Deal 1 of a new match: the human bids first (dealer 4). The computer seats never raise.
void ToFirstHumanTurn(AuctionTable& t) {
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
  t.hm().p2TakesCnt = t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
  ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 5.0f));
}

TEST(BidPanel, GivenNoRaiseYet_ThenItOpensAt290AndMinusDoesNothingAndPlusStopsAt3610) {
  AuctionTable t(3);
  ToFirstHumanTurn(t);
  BidPanel& p = t.bidPanel();
  EXPECT_EQ(t.tm().tender, 290);
  EXPECT_EQ(p.bidCntTxt->text, "290");
  EXPECT_TRUE(p.Click("minus"));
  EXPECT_EQ(t.tm().tender, 290);

  struct Step {
    const char* button;
    int times;
    int expected;
  };
  // Minus stops 10 above the final offer: once raised, the amount does not go back to 290.
  const Step steps[] = {{"plus", 3, 320},    {"minus", 1, 310},  {"minus", 2, 300}, {"plus", 330, 3600},
                        {"plus", 1, 3610},   {"plus", 5, 3610},  {"minus", 1, 3600}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " x" + std::to_string(s.times));
    for (int i = 0; i < s.times; ++i) p.Click(s.button);
    EXPECT_EQ(t.tm().tender, s.expected);
    EXPECT_EQ(p.bidCntTxt->text, std::to_string(s.expected));
  }
  // OK bids the amount shown; the final offer follows it.
  ASSERT_TRUE(p.Click("ok"));
  EXPECT_EQ(t.bm().tenderCount, 3600);
  EXPECT_EQ(t.bm().tenderPlayer, 1);
  EXPECT_EQ(t.tm().finalOffer, 3600);
  EXPECT_EQ(t.bm().bidCountTxt[0], "3600");
  EXPECT_EQ(t.game().order, 1);
}

TEST(BidPanel, GivenAComputerBidOf330_ThenItOpensAt340AndMinusNeverGoesBelowIt) {
  AuctionTable t(4);
  ASSERT_TRUE(t.StartMatch());
  t.game().StartContinueGame();  // dealer 1; seats 2, 3 and 4 bid before the human
  ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
  t.hm().p2TakesCnt = 330;
  t.hm().p3TakesCnt = t.hm().p4TakesCnt = 0;
  ASSERT_TRUE(t.RunUntil([&] { return t.HumanDeciding(); }, 10.0f));
  BidPanel& p = t.bidPanel();
  EXPECT_EQ(t.tm().tender, 340);
  p.Click("minus");
  EXPECT_EQ(t.tm().tender, 340);
  for (int i = 0; i < 3; ++i) p.Click("plus");
  EXPECT_EQ(t.tm().tender, 370);
  p.Click("minus");
  EXPECT_EQ(t.tm().tender, 360);

  // Plus and then PAS: the amount stays where it was, and the human is not asked again.
  ASSERT_TRUE(p.Click("pas"));
  EXPECT_EQ(t.tm().tender, 360);
  EXPECT_EQ(t.tm().finalOffer, 330);
  EXPECT_TRUE(t.bm().p1Pas);
  EXPECT_EQ(t.bm().bidCountTxt[0], "PAS");
  bool askedAgain = false;
  ASSERT_TRUE(t.RunUntil(
      [&] {
        askedAgain = askedAgain || !p.IsClosing();
        return t.trumpPanel().IsOpen();
      },
      10.0f));
  EXPECT_FALSE(askedAgain);
  EXPECT_EQ(t.bm().tenderPlayer, 2);
  EXPECT_EQ(t.bm().tenderCount, 330);
  EXPECT_EQ(p.bidCntTxt->text, "360");
}

TEST(BidPanel, GivenOkOrPas_ThenTheNextSeatsArrowShows1sLaterAndThePanelShrinksIn02s) {
  for (const char* button : {"ok", "pas"}) {
    SCOPED_TRACE(button);
    AuctionTable t(6);
    ToFirstHumanTurn(t);
    double pressed = t.app.clock().time;
    uint32_t tween = t.bm().tweener.value;
    ASSERT_TRUE(t.bidPanel().Click(button));
    EXPECT_TRUE(t.bidPanel().IsClosing());
    EXPECT_FALSE(SetPanel::openPnl);
    t.Run(0.2f + kFrame);
    EXPECT_FALSE(t.bidPanel().IsShown());
    ASSERT_TRUE(t.RunUntil([&] { return t.bm().tweener.value != tween; }, 2.0f));
    EXPECT_NEAR(t.app.clock().time - pressed, 1.0, 2 * kFrame);
    EXPECT_EQ(t.bm().arrowSeat, 2);
  }
}

// The ways a player can press the panel's buttons more than once before it has closed.
struct Presses {
  const char* name;
  std::vector<const char*> buttons;  // pressed and released in this order, all in one frame
  bool injected;                     // through the window's pointer events, else Panel::Click
  AuctionEvent::Kind expected;
};

TEST(BidPanel, GivenSeveralPressesInOneFrame_ThenOneDecisionStartsExactlyOneNextTurn) {
  const Presses cases[] = {
      {"double click on OK", {"ok", "ok"}, true, AuctionEvent::Bid},
      {"double click on PAS", {"pas", "pas"}, true, AuctionEvent::Pass},
      {"OK then PAS", {"ok", "pas"}, true, AuctionEvent::Bid},
      {"PAS then OK", {"pas", "ok"}, true, AuctionEvent::Pass},
      {"OK twice by click", {"ok", "ok"}, false, AuctionEvent::Bid},
      {"OK then PAS by click", {"ok", "pas"}, false, AuctionEvent::Bid},
  };
  for (const Presses& c : cases) {
    SCOPED_TRACE(c.name);
    AuctionTable t(9);
    ToFirstHumanTurn(t);
    BidPanel& p = t.bidPanel();
    if (c.injected) {
      for (const char* b : c.buttons) {
        eng::Vec2 at = p.ScreenCenter(b);
        t.app.InjectPointer(PointerPhase::Began, at);
        t.app.InjectPointer(PointerPhase::Ended, at);
      }
      t.Frame();
    } else {
      for (const char* b : c.buttons) p.Click(b);
    }
    std::vector<AuctionEvent> d = t.rec.Decisions();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].seat, 1);
    EXPECT_EQ(d[0].kind, c.expected);
    EXPECT_EQ(t.bm().passCount, c.expected == AuctionEvent::Pass ? 1 : 0);
    EXPECT_EQ(t.bm().p1Pas, c.expected == AuctionEvent::Pass);
    // The rest of the auction runs one turn at a time: the others pass, 2 s apart.
    ASSERT_TRUE(t.RunUntil([&] { return t.trumpPanel().IsOpen() || t.trumpSelect().IsOpen(); }, 15.0f));
    d = t.rec.Decisions();
    ExpectOneDecisionPerTurn(d, 4);
    for (size_t i = 2; i < d.size(); ++i) EXPECT_NEAR(d[i].time - d[i - 1].time, 2.0, 2 * kFrame);
  }
}

TEST(BidPanel, GivenTheOpeningAnimation_ThenItsButtonsDoNotActUntilItIsFullyOpen) {
  AuctionTable t(10);
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.RunUntil([&] { return t.OpeningMade(); }, 3.0f));
  ASSERT_TRUE(t.RunUntil([&] { return t.bidPanel().IsShown(); }, 5.0f));
  EXPECT_FALSE(t.bidPanel().IsOpen());
  EXPECT_FALSE(t.bidPanel().Click("ok"));
  EXPECT_TRUE(t.rec.Decisions().empty());
  t.Run(0.25f);
  EXPECT_TRUE(t.bidPanel().IsOpen());
}

}  // namespace
}  // namespace fs::test
