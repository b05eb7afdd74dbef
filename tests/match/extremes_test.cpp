// Stored values at the ends of the 32-bit range, as a settings file edited by hand may hold them,
// on the real table scene: the refund, the owed gold, the payout, the restart's pay-back, the
// match counter and the deal scores stop at the range's ends and never wrap.
#include <gtest/gtest.h>

#include <climits>

#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

TableOptions Stored(std::vector<std::pair<const char*, int>> values) {
  TableOptions o;
  o.before = [values](eng::KvStore& s) {
    for (const auto& [key, value] : values) s.SetInt(key, value);
  };
  return o;
}

TEST(Extremes, GivenABalanceNearTheTop_WhenTheRefundAndTheOwedGoldArePaid_ThenItStopsAtTheTop) {
  struct Case {
    const char* name;
    int refund, owed;
  };
  for (const Case& c : {Case{"refund", 1000, 0}, Case{"owed gold", 0, 500}, Case{"both", INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(c.name);
    Table t(Stored({{"goldCount", INT_MAX - 10}, {"returnTheGold", c.refund}, {"goldOwed", c.owed}}));
    t.app.Step(test::kFrame);
    EXPECT_EQ(t.Gold(), INT_MAX);
    // The labels count in single precision: the top shows as the float nearest to it.
    EXPECT_EQ(GoldManager::goldManager->goldTxt, std::to_string(long(float(INT_MAX))));
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
    EXPECT_FALSE(t.store().HasKey("goldOwed"));
  }
}

TEST(Extremes, GivenTheBalanceAndTheMatchCountAtTheTop_WhenAMatchIsWon_ThenBothStayAtTheTop) {
  Table t(Stored({{"goldCount", INT_MAX}, {"gameCount", INT_MAX}, {"gameMode", 1}, {"betAmount", 50}}));
  ASSERT_TRUE(t.StartMatch(1, 1));
  EXPECT_EQ(t.Gold(), INT_MAX - 50);
  for (int seat = 1; seat <= 4; ++seat) t.store().SetInt(Score_TotalKey(seat), seat == 1 ? 900 : 100);
  PlayManager::playManager->winningPlayer();
  t.finish().FinishIt();
  EXPECT_EQ(t.finish().awardWon, 200);
  EXPECT_EQ(t.Gold(), INT_MAX);
  EXPECT_EQ(t.store().GetInt("gameCount"), INT_MAX);
  ASSERT_EQ(t.rec.ends.size(), 1u);
  EXPECT_EQ(t.rec.ends[0].goldAfter, INT_MAX);
}

TEST(Extremes, GivenABalanceNearTheTop_WhenTheRestartPaysTheStakeBack_ThenItStopsAtTheTop) {
  Table t;
  ASSERT_TRUE(t.StartMatch(1, 3));
  ASSERT_TRUE(t.ToTrickPlay());
  t.store().SetInt("goldCount", INT_MAX - 1);
  ASSERT_TRUE(t.tableButtons().Click("startNewGame"));
  EXPECT_EQ(t.Gold(), INT_MAX);
  EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
}

// The four match totals at either end of the range and the deal counter at the top: the deal's
// scores stop at the range's ends, the counter stays, and the match ends.
TEST(Extremes, GivenTotalsAndTheDealCounterAtTheEnds_WhenADealIsScored_ThenNoneWrapsAndTheMatchEnds) {
  for (int total : {INT_MAX - 5, INT_MIN + 5}) {
    SCOPED_TRACE(total);
    Table t;
    ASSERT_TRUE(t.StartMatch());
    for (int seat = 1; seat <= 4; ++seat) t.store().SetInt(Score_TotalKey(seat), total);
    t.store().SetInt("whichPartGame", INT_MAX);
    ASSERT_TRUE(t.PlayToDealEnd());
    ASSERT_EQ(t.rec.dealScores.size(), 1u);
    for (int seat = 1; seat <= 4; ++seat) {
      SCOPED_TRACE(seat);
      const int64_t expected = int64_t(total) + t.rec.dealScores[0][size_t(seat - 1)];
      EXPECT_EQ(t.store().GetInt(Score_TotalKey(seat)),
                std::clamp<int64_t>(expected, INT_MIN, INT_MAX));
    }
    EXPECT_EQ(t.store().GetInt("whichPartGame"), INT_MAX);
    EXPECT_TRUE(t.RunUntil([&] { return t.rec.ends.size() == 1; }, 2.0f));
  }
}

}  // namespace
}  // namespace fs
