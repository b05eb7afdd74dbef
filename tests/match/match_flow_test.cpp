// Whole matches on the real table scene: deals scored against the contract, standings, the result
// table, the match end and the gold it pays, the dealer moving on, and the header.
#include <gtest/gtest.h>

#include <numeric>

#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// One match to play through. The row counts from 1 and picks the stake from the tiers of the mode:
// mode 1, row 3 is 250 and mode 2, row 1 is 500.
struct MatchCase {
  uint64_t seed;
  int deals;
  int mode, row;
};

// Each match is checked by working its results out a second time from the recorded deals and
// comparing them with the store, the records and the table on screen.
TEST(MatchFlow, GivenSeededMatches_WhenPlayedThrough_ThenScoresStandingsAndGoldFollowTheRules) {
  // The seeds are fixed so that a failure can be repeated. The match lengths are 3, 2, 5 and 1
  // deals.
  const MatchCase cases[] = {{3, 3, 1, 2}, {8, 2, 2, 1}, {21, 5, 1, 3}, {2, 1, 1, 2}};
  for (const MatchCase& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", " + std::to_string(c.deals) + " deals");
    TableOptions o;
    o.seed = c.seed;
    // The capture by reference holds because the table is built and used inside this pass of the
    // loop, while c is alive.
    o.before = [&](eng::KvStore& s) { s.SetInt("numberOfStarts", c.deals); };
    Table t(o);
    ASSERT_TRUE(t.PlayMatches(1, c.mode, c.row));
    int stake = Stake_Tiers(c.mode)[size_t(c.row - 1)];

    ASSERT_EQ(t.rec.starts.size(), 1u);
    EXPECT_EQ(t.rec.starts[0].stake, stake);
    EXPECT_EQ(t.rec.starts[0].goldBefore, 1000);
    EXPECT_EQ(t.rec.starts[0].deals, c.deals);

    // Every deal scored as the rules score its record; the totals are the running sums.
    ASSERT_EQ(t.rec.dealScores.size(), size_t(c.deals));
    // Starts at zero and grows deal by deal, so a wrong total shows at the deal where it first
    // goes wrong.
    std::array<int, 4> totals{};
    for (int d = 0; d < c.deals; ++d) {
      SCOPED_TRACE("deal " + std::to_string(d + 1));
      const auto& deal = t.rec.deals[size_t(d)];
      // The points taken are complete only in a deal played to its end, so the checks below would
      // mean nothing otherwise.
      ASSERT_TRUE(deal.ended);
      // Every point of the deck must end up with one of the four seats, none lost and none counted
      // twice.
      EXPECT_EQ(std::accumulate(deal.taken.begin(), deal.taken.end(), 0), kDeckPoints);
      // The score has two parts: slot is what a seat's cell shows for this deal, totalDelta is
      // what goes onto its total. They are checked apart.
      DealScore expected = Score_Deal({deal.taken, deal.declared, deal.declarer, deal.contract, deal.lastTrickWinner});
      EXPECT_EQ(t.rec.dealScores[size_t(d)], expected.slot);
      for (int s = 0; s < 4; ++s) totals[size_t(s)] += expected.totalDelta[size_t(s)];
      EXPECT_EQ(t.rec.totals[size_t(d)], totals);
      for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(t.store().GetInt(Score_SlotKey(seat, d)), expected.slot[size_t(seat - 1)]) << "seat " << seat;
    }
    // The dealer moves on every deal: 4, 1, 2, 3, 4.
    for (int d = 0; d < c.deals; ++d) EXPECT_EQ(t.rec.deals[size_t(d)].dealer, d == 0 ? 4 : d);
    EXPECT_EQ(PlayManager::StoredTotals(), totals);
    EXPECT_EQ(t.store().GetInt("whichPartGame"), c.deals);

    // The match end: the stake settled by seat, recorded once.
    ASSERT_EQ(t.rec.ends.size(), 1u);
    // For the match with stake 500, a win gives 1000 - 500 + 2000 = 2500, a tie on top 1000 and a
    // loss 500.
    int paid = Match_Settle(totals, stake).goldPaid;
    EXPECT_EQ(t.Gold(), 1000 - stake + paid);
    EXPECT_EQ(t.rec.ends[0].goldBefore, 1000);
    EXPECT_EQ(t.rec.ends[0].goldAfter, 1000 - stake + paid);
    EXPECT_EQ(t.rec.ends[0].totals, totals);
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
    EXPECT_EQ(t.store().GetInt("gameCount"), 1);
    EXPECT_FALSE(t.game().gameState);
    EXPECT_FALSE(t.finish().continueBtn->visible);
    EXPECT_TRUE(t.finish().newAGameBtn->visible);
    // Only a win shows the panel; a tie on top pays the stake back without it.
    EXPECT_EQ(t.winPanel().IsShown(), Match_Settle(totals, stake).outcome == MatchOutcome::Won);

    // The result table: seat order, totals coloured by rank.
    std::array<int, 4> ranks = Result_Ranks(totals);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(t.finish().playerScoreTxt[k]->text, std::to_string(totals[k]));
      // The rank is the index into the colours, so tied seats get the same one.
      EXPECT_EQ(t.finish().playerScoreTxt[k]->color, result_colors::kRank[ranks[k]]);
      EXPECT_EQ(t.finish().playerScoreBg[k]->color, result_colors::kRank[ranks[k]]);
    }
  }
}

}  // namespace
}  // namespace fs

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// Options for a match of n deals. The hook copies n because it outlives this call.
TableOptions Deals(int n, uint64_t seed = 5) {
  TableOptions o;
  o.seed = seed;
  o.before = [n](eng::KvStore& s) { s.SetInt("numberOfStarts", n); };
  return o;
}

TEST(ResultTable, GivenTheFirstDealOfAMatchOfFive_ThenColumnOneIsBySignTwoToFiveBlackAndSixHidden) {
  Table t(Deals(5));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayToDealEnd());
  // The newest entry belongs to the deal just played.
  const auto& scores = t.rec.dealScores.back();
  FinishTheGame& f = t.finish();
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE("row " + std::to_string(k + 1));
    EXPECT_EQ(f.scoreTxt[k][0]->text, std::to_string(scores[k]));
    // Zero falls on the not positive side: the limit is 1, not 0.
    EXPECT_EQ(f.scoreTxt[k][0]->color, scores[k] < 1 ? result_colors::kNotPositive : result_colors::kPositive);
    // Columns two to five belong to deals still to come. Their 0 is a placeholder, and the third
    // colour keeps it apart from a scored 0, which is red.
    for (size_t j = 1; j < 5; ++j) {
      EXPECT_EQ(f.scoreTxt[k][j]->text, "0");
      EXPECT_EQ(f.scoreTxt[k][j]->color, result_colors::kNotPlayed);
      EXPECT_TRUE(f.scoreTxt[k][j]->visible);
    }
    // The sixth column lies beyond the five deals of this match.
    EXPECT_FALSE(f.scoreTxt[k][5]->visible);
    EXPECT_TRUE(f.scoreBg[k][5]->visible);  // the backgrounds keep their visibility
    EXPECT_EQ(f.playerNameTxt[k]->text, "Player " + std::to_string(k + 1));
  }
  EXPECT_TRUE(f.continueBtn->visible);
  EXPECT_FALSE(f.newAGameBtn->visible);
  EXPECT_TRUE(SetPanel::openPnl);
}

// The shortest match, where the first result table is also the last one and the match end follows
// it without a click.
TEST(ResultTable, GivenOneDealPerMatch_ThenOnlyColumnOneIsShownAndTheMatchEndsAfterIt) {
  Table t(Deals(1));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayToDealEnd());
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(t.finish().scoreTxt[k][0]->visible);
    for (size_t j = 1; j < 6; ++j) EXPECT_FALSE(t.finish().scoreTxt[k][j]->visible);
  }
  EXPECT_TRUE(t.finish().continueBtn->visible);  // the match end comes 0.3 s after the table
  // Just past the 0.3 s, so the end has run and the buttons have changed places.
  t.Run(0.35f);
  ASSERT_EQ(t.rec.ends.size(), 1u);
  EXPECT_FALSE(t.finish().continueBtn->visible);
  EXPECT_TRUE(t.finish().newAGameBtn->visible);
}

// The rank of a seat is the number of seats with a higher total. For -50, 120, 120, 400 the 400
// has none above it and gets 0, both 120s have one and get 1, and -50 has three and gets 3; rank 2
// stays unused.
struct RankCase {
  std::array<int, 4> totals;
  std::array<int, 4> rank;  // index into the rank colours
};

TEST(ResultTable, GivenTiedTotals_ThenTiesShareTheFirstEqualColourAndTheNextSkipsARank) {
  const RankCase cases[] = {{{500, 500, 300, 100}, {0, 0, 2, 3}},
                            {{200, 200, 200, 150}, {0, 0, 0, 3}},
                            {{-50, 120, 120, 400}, {3, 1, 1, 0}},
                            {{7, 7, 7, 7}, {0, 0, 0, 0}}};
  // One table serves all the cases, so each write also has to replace the colours left by the case
  // before it.
  Table t;
  for (const RankCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.totals[0]) + " " + std::to_string(c.totals[1]) + " " +
                 std::to_string(c.totals[2]) + " " + std::to_string(c.totals[3]));
    for (int seat = 1; seat <= 4; ++seat) t.store().SetInt(Score_TotalKey(seat), c.totals[size_t(seat - 1)]);
    // The same order as at a deal end: totals in the store, then the winners, then the table.
    PlayManager::playManager->winningPlayer();
    t.finish().WriteResult();
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(t.finish().playerScoreTxt[k]->color, result_colors::kRank[c.rank[k]]) << "row " << k + 1;
      EXPECT_EQ(t.finish().playerScoreBg[k]->color, result_colors::kRank[c.rank[k]]) << "row " << k + 1;
    }
  }
}

TEST(ResultTable, GivenAComputerSeatNamedLikeTheHuman_ThenEachRowTakesTheColourOfItsOwnTotal) {
  Table t;
  // Copies whatever name the human has, so the two names are equal whatever the default is.
  t.store().SetString("P3Name", t.store().GetString("Name"));
  const std::array<int, 4> totals = {100, 300, 500, 200};
  for (int seat = 1; seat <= 4; ++seat) t.store().SetInt(Score_TotalKey(seat), totals[size_t(seat - 1)]);
  PlayManager::playManager->winningPlayer();
  t.finish().WriteResult();
  // In 100, 300, 500, 200 three seats are above seat 1, which gives rank 3, and none is above seat
  // 3, which gives rank 0.
  EXPECT_EQ(t.finish().playerScoreTxt[0]->color, result_colors::kRank[3]);  // seat 1 last, red
  EXPECT_EQ(t.finish().playerScoreTxt[2]->color, result_colors::kRank[0]);  // seat 3 first, green
  // Confirms that the names on the table really are the same, without which the test would prove
  // nothing.
  EXPECT_EQ(t.finish().playerNameTxt[0]->text, t.finish().playerNameTxt[2]->text);
}

TEST(ResultTable, GivenAFailedContractAndASeatWithoutPoints_ThenTheirCellsAreRed) {
  Table t;
  // Marks one deal as played, so the first column is coloured by its values and not as a deal to
  // come.
  t.store().SetInt("whichPartGame", 1);
  // The cells are set by hand to reach the cases at will: a failed contract, a seat with no
  // points, and a positive score.
  t.store().SetInt("p1first", -350);
  t.store().SetInt("p2first", 0);
  t.store().SetInt("p3first", 240);
  PlayManager::playManager->winningPlayer();
  t.finish().WriteResult();
  EXPECT_EQ(t.finish().scoreTxt[0][0]->text, "-350");
  EXPECT_EQ(t.finish().scoreTxt[0][0]->color, result_colors::kNotPositive);
  EXPECT_EQ(t.finish().scoreTxt[1][0]->text, "0");
  EXPECT_EQ(t.finish().scoreTxt[1][0]->color, result_colors::kNotPositive);
  EXPECT_EQ(t.finish().scoreTxt[2][0]->color, result_colors::kPositive);
  // The reset has to bring back the text and the background of all 24 cells, the hidden columns
  // included.
  t.finish().ResetScores();
  for (size_t k = 0; k < 4; ++k)
    for (size_t j = 0; j < 6; ++j) {
      EXPECT_EQ(t.finish().scoreTxt[k][j]->text, "0");
      EXPECT_EQ(t.finish().scoreBg[k][j]->color, result_colors::kCellBg);
    }
}

// ----- the header -----------------------------------------------------------------------------

TEST(Header, GivenANewMatch_ThenZerosAndSeat1LitAndTheNextDealLightsTheFirstBidderWithStoredTotals) {
  Table t(Deals(5));
  // An old match's totals stay stored until the new match zeroes them; the header shows zeros.
  t.store().SetInt(Score_TotalKey(3), -40);
  // Time for the table to start up with the old total of -40 in the store; the header must still
  // not show it.
  t.Run(0.5f);
  EXPECT_EQ(t.game().pPuanTxt, (std::array<std::string, 4>{"0", "0", "0", "0"}));
  ASSERT_TRUE(t.StartMatch());
  EXPECT_EQ(t.game().pPuanTxt, (std::array<std::string, 4>{"0", "0", "0", "0"}));
  // Seat 4 deals first, so the bidding starts with the seat after it, which wraps round to 1.
  EXPECT_EQ(t.game().order, 4);
  EXPECT_EQ(t.game().tenderOrder, 1);
  EXPECT_EQ(t.game().distributor, 4);
  EXPECT_FALSE(t.game().gameState);
  ASSERT_TRUE(t.PlayToDealEnd());
  std::array<int, 4> totals = PlayManager::StoredTotals();
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(t.game().pPuanTxt[k], std::to_string(totals[k]));
    EXPECT_EQ(t.game().pPuanNegative[k], totals[k] < 0);
  }
  // A total below zero turns the background red; back to 0 or more, it turns back.
  t.store().SetInt(Score_TotalKey(3), -10);
  // The header is not tied to the store; it takes up a changed total only when it is written
  // again.
  t.game().WritePlayerPrefsPuan(1);
  EXPECT_TRUE(t.game().pPuanNegative[2]);
  t.store().SetInt(Score_TotalKey(3), 0);
  t.game().WritePlayerPrefsPuan(1);
  EXPECT_FALSE(t.game().pPuanNegative[2]);
  // Puts the real total back, so that the match goes on with the score it had.
  t.store().SetInt(Score_TotalKey(3), totals[2]);

  // A missing name key shows the fallback from the next deal on.
  t.store().DeleteKey("P2Name");
  ASSERT_TRUE(t.resultPanel().Click("continue"));
  EXPECT_EQ(t.game().distributor, 1);
  // The array counts from 0, so the lit plate is seat 2, the first bidder after dealer 1.
  EXPECT_EQ(PlateLight::plateLit, (std::array<bool, 4>{false, true, false, false}));
  // Only the seat without a name key falls back; seat 1 keeps its stored name.
  EXPECT_EQ(t.game().pNameTxt[1], "Oyuncu 2");
  EXPECT_EQ(t.game().pNameTxt[0], "Player 1");
}

// ----- double clicks ----------------------------------------------------------------------------

TEST(DoubleClick, GivenTheStartButtonPressedTwiceInOneFrame_ThenOneMatchStartsAndOneStakeIsTaken) {
  Table t;
  ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
  // Both presses are queued before the single Frame below, so the second arrives before anything
  // drawn could have hidden the button.
  t.PressOn(*t.bet().betPnl, "startNewGame", 2);
  t.Frame();
  // Gives a wrongly accepted second press time to show up as another match or deal.
  t.Run(1);
  EXPECT_EQ(t.rec.starts.size(), 1u);
  EXPECT_EQ(t.game().DealsStarted(), 1);
  // One stake of 50 from 1000. Two would leave 900.
  EXPECT_EQ(t.Gold(), 950);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
}

TEST(DoubleClick, GivenContinuePressedTwice_ThenOneNextDealStarts) {
  Table t(Deals(5));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayToDealEnd());
  int deals = t.game().DealsStarted();
  t.PressOn(t.resultPanel(), "continue", 2);
  t.Frame();
  // This third press comes in a later frame, when the panel is already closing, which is a
  // different case from two presses in one frame.
  t.PressOn(t.resultPanel(), "continue");  // and once more while the panel closes
  t.Frame();
  t.Run(1);
  EXPECT_EQ(t.game().DealsStarted(), deals + 1);
  EXPECT_EQ(t.game().distributor, 1);
  // The counter goes up when a deal is scored, not when one starts, so the running second deal
  // does not count yet.
  EXPECT_EQ(t.store().GetInt("whichPartGame"), 1);
}

TEST(DoubleClick, GivenContinuePressedBetweenTheLastTableAndTheMatchEnd_ThenTheMatchStillEnds) {
  Table t(Deals(1));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayToDealEnd());
  // The button is still there in the 0.3 s between the last table and the match end, and that gap
  // is what this test presses in.
  ASSERT_TRUE(t.finish().continueBtn->visible);
  int deals = t.game().DealsStarted();
  t.PressOn(t.resultPanel(), "continue");
  t.Frame();
  t.Run(0.5f);
  // No further deal may start from that press, as the match has had its only one.
  EXPECT_EQ(t.game().DealsStarted(), deals);
  ASSERT_EQ(t.rec.ends.size(), 1u);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
  // 950 is what the stake of 50 left. A win makes it 1150, a tie on top 1000, and a loss leaves
  // 950.
  EXPECT_EQ(t.Gold(), 950 + Match_Settle(PlayManager::StoredTotals(), 50).goldPaid);
}

TEST(DoubleClick, GivenTheNewGameButtonPressedTwice_ThenTheStartPanelOpensOnce) {
  Table t(Deals(1));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayMatches(0));
  ASSERT_TRUE(t.RunUntil([&] { return t.rec.ends.size() == 1; }, 400, 1.0f / 30));
  // The test does not fix who wins. After a win, the win panel has to be opened fully and closed
  // before the button under it can be pressed.
  if (t.winPanel().IsShown()) {
    ASSERT_TRUE(t.RunUntil([&] { return t.winPanel().IsOpen(); }, 2));
    ASSERT_TRUE(t.winPanel().Click("close"));
    t.Run(0.3f);
  }
  // Read after the payout, so the check below shows that going back to the start panel neither
  // pays nor charges anything.
  int gold = t.Gold();
  t.PressOn(t.resultPanel(), "newGame", 2);
  t.Frame();
  EXPECT_TRUE(t.resultPanel().IsClosing());
  t.Run(1.1f);
  EXPECT_TRUE(t.StartPanelReady());
  // Still the first match only: the button leads to the start panel, and a new match needs a press
  // there.
  EXPECT_EQ(t.rec.starts.size(), 1u);
  EXPECT_EQ(t.Gold(), gold);
  // The gold counter has counted to the stored balance.
  EXPECT_EQ(GoldManager::goldManager->goldTxt, std::to_string(gold));
  EXPECT_EQ(t.game().pPuanTxt, (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

// One of the two table buttons that break off a deal. They share the rules for when they are
// refused and differ in what happens to the stake.
struct ButtonCase {
  const char* button;
  bool pays;  // the restart pays the stake back
};
const ButtonCase kTableButtons[] = {{"reDistributionAgain", false}, {"startNewGame", true}};

// All four cards of the last trick are down here, so the deal is as good as finished and must go
// on to its score. The next test stops one card earlier, where the same presses are accepted.
TEST(DoubleClick, GivenRedealOrRestartDuringTheLastTricksCollection_ThenRefusedAndTheDealIsScoredOnce) {
  for (const ButtonCase& c : kTableButtons) {
    SCOPED_TRACE(c.button);
    Table t(Deals(5));
    ASSERT_TRUE(t.StartMatch());
    ASSERT_TRUE(t.ToLastTrick(4));
    int deals = t.game().DealsStarted();
    int gold = t.Gold();
    t.PressTableButton(c.button, 2);
    t.Frame();
    EXPECT_EQ(t.toast().tx, "Try again after the game starts!");
    // Two refused presses in one frame still count as one message.
    EXPECT_EQ(t.toast().shown, 1);
    // Long enough for the collection, the scoring and the result panel, and also for a redeal if
    // one had been let through.
    t.Run(4);
    EXPECT_EQ(t.rec.dealScores.size(), 1u);
    EXPECT_EQ(t.store().GetInt("whichPartGame"), 1);
    EXPECT_TRUE(t.resultPanel().IsOpen());
    EXPECT_EQ(t.game().DealsStarted(), deals);
    EXPECT_EQ(t.Gold(), gold);
    // The stake is still held, because the match goes on after this deal.
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
  }
}

TEST(DoubleClick, GivenRedealOrRestartWhileTheLastTricksFourthCardIsOnItsWay_ThenTheDealIsNeverScored) {
  for (const ButtonCase& c : kTableButtons) {
    SCOPED_TRACE(c.button);
    Table t(Deals(5));
    ASSERT_TRUE(t.StartMatch());
    // Three cards lie on the table and the fourth is moving. Its arrival must not complete the
    // trick once the deal has been broken off.
    ASSERT_TRUE(t.ToLastTrick(3, /*nextOnItsWay=*/true));
    int deals = t.game().DealsStarted();
    t.PressTableButton(c.button, 2);
    t.Frame();
    // The first press has taken effect at once: trick play is over, which is also why the second
    // is refused.
    EXPECT_FALSE(t.game().gameState);
    EXPECT_TRUE(LoadingPanel::loadingPanel->loadingPnl->IsShown());
    EXPECT_EQ(t.toast().tx, "Try again after the game starts!");  // the second press is refused
    t.Run(3.5f);
    EXPECT_TRUE(t.rec.dealScores.empty());
    EXPECT_EQ(t.store().GetInt("whichPartGame"), 0);
    EXPECT_FALSE(t.resultPanel().IsShown());
    // Checked for the redeal only. After a restart the start panel is up by now, so the flag is
    // left out of the check.
    EXPECT_FALSE(SetPanel::openPnl && !c.pays);
    if (c.pays) {
      // 950 plus the returned stake of 50. The redeal below returns nothing, because its match
      // continues.
      EXPECT_EQ(t.Gold(), 1000);
      EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
      EXPECT_TRUE(t.StartPanelReady());
      // A restart deals nothing by itself; the next deal waits for the start button.
      EXPECT_EQ(t.game().DealsStarted(), deals);
    } else {
      EXPECT_EQ(t.Gold(), 950);
      EXPECT_EQ(t.game().DealsStarted(), deals + 1);
      EXPECT_EQ(t.game().distributor, 1);
    }
  }
}

TEST(TableButtons, GivenRedealOrRestartOutsideTrickPlay_ThenMessage18AndNothingElse) {
  for (const ButtonCase& c : kTableButtons) {
    SCOPED_TRACE(c.button);
    Table t;
    // Without this the auction would be played out and trick play could begin before the press.
    t.seat1Auto = false;  // the human's bid panel waits: the auction does not end
    ASSERT_TRUE(t.StartMatch());
    t.Run(3);
    ASSERT_FALSE(t.game().gameState);
    int deals = t.game().DealsStarted();
    t.PressTableButton(c.button);
    t.Frame();
    EXPECT_EQ(t.toast().tx, "Try again after the game starts!");
    // Longer than the wait of about 3 s before a redeal, so an accepted press would have changed
    // the count of deals by now.
    t.Run(3.5f);
    EXPECT_EQ(t.game().DealsStarted(), deals);
    EXPECT_EQ(t.Gold(), 950);
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 50);
  }
}

// The second deal is used so that there is a scored deal and a set of totals the redeal could
// damage.
TEST(TableButtons, GivenARedealInTheSecondDeal_ThenTheDealerMovesOnAndNothingIsScoredOrCharged) {
  Table t(Deals(5));
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.PlayToDealEnd());
  ASSERT_TRUE(t.resultPanel().Click("continue"));
  ASSERT_TRUE(t.ToTrickPlay());
  ASSERT_EQ(t.game().distributor, 1);
  std::array<int, 4> totals = PlayManager::StoredTotals();
  int deals = t.game().DealsStarted();
  t.PressTableButton("reDistributionAgain");
  t.Frame();
  EXPECT_TRUE(SetPanel::openPnl);
  // Still inside the wait, so the count of deals must not have moved. The short Run further down
  // takes the wait to its end.
  t.Run(2.8f);
  EXPECT_EQ(t.game().DealsStarted(), deals);
  t.PressTableButton("reDistributionAgain");  // during the wait
  t.Frame();
  EXPECT_EQ(t.toast().tx, "Try again after the game starts!");
  t.Run(0.2f);
  EXPECT_EQ(t.game().DealsStarted(), deals + 1);
  // The redeal moves the dealer on like a finished deal does, from 1 to 2, and the bidding then
  // starts with seat 3.
  EXPECT_EQ(t.game().distributor, 2);
  EXPECT_EQ(t.game().tenderOrder, 3);
  // The broken-off deal is not counted: only the first one has been scored.
  EXPECT_EQ(t.store().GetInt("whichPartGame"), 1);
  EXPECT_EQ(PlayManager::StoredTotals(), totals);
  EXPECT_EQ(t.Gold(), 950);
  t.Run(0.3f);
  EXPECT_FALSE(LoadingPanel::loadingPanel->loadingPnl->IsShown());
  // The next deal after it is dealt by seat 3.
  ASSERT_TRUE(t.PlayToDealEnd());
  ASSERT_TRUE(t.resultPanel().Click("continue"));
  // The full path of the dealer is 4, 1, 2 for the redeal, then 3.
  EXPECT_EQ(t.game().distributor, 3);
}

TEST(TableButtons, GivenARestartWithStake250AndBalance750_ThenTheStakeIsBackAtOnceAndTheStartPanelCountsTo1000) {
  Table t;
  // Mode 1, row 3 is the stake of 250, which leaves 750 of the 1000.
  ASSERT_TRUE(t.StartMatch(1, 3));
  ASSERT_EQ(t.Gold(), 750);
  ASSERT_TRUE(t.ToTrickPlay());
  t.PressTableButton("startNewGame");
  t.Frame();
  // The stake is back in the same frame as the press, before the wait for the start panel begins.
  EXPECT_EQ(t.Gold(), 1000);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
  EXPECT_FALSE(t.game().gameState);
  // The start panel comes only after a wait of about 3 s: not shown yet here, and ready by about
  // 3.3 s.
  t.Run(2.9f);
  EXPECT_FALSE(t.bet().betPnl->IsShown());
  t.Run(0.4f);
  EXPECT_TRUE(t.StartPanelReady());
  t.Run(1.0f);
  EXPECT_EQ(GoldManager::goldManager->goldTxt, "1000");
  // A restart is not a match end, so nothing is recorded and the count of games stays at 0.
  EXPECT_EQ(t.rec.ends.size(), 0u);
  EXPECT_EQ(t.store().GetInt("gameCount"), 0);
}

}  // namespace
}  // namespace fs
