// The gold on the real table scene, with a real settings file: the refund at table start of a
// stake left in an unfinished match, and the counter that shows the balance.
#include <gtest/gtest.h>

#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

TableOptions InFile(const std::filesystem::path& file, int gold, int returnTheGold) {
  TableOptions o;
  o.storeFile = file;
  o.before = [=](eng::KvStore& s) {
    s.SetInt("goldCount", gold);
    s.SetInt("returnTheGold", returnTheGold);
  };
  return o;
}

TEST(Refund, GivenAStakeLeftUnfinished_ThenTheTableStartPaysItBackWithToast19AndOnlyOnce) {
  std::filesystem::path folder = test::TempFolder("refund");
  {
    Table t(InFile(folder / "settings.db", 750, 250));
    t.app.Step(test::kFrame);
    EXPECT_EQ(t.Gold(), 1000);
    EXPECT_EQ(t.store().GetInt("returnTheGold"), 0);
    EXPECT_EQ(t.toast().notificationTxt->text,
              "250 Gold has been returned to you from the game you left before it was completed.");
    EXPECT_EQ(t.toast().shown, 1);
    // The labels jump to the refunded balance; the stake panel's counter then counts to it.
    EXPECT_EQ(GoldManager::goldManager->goldTxt, "1000");
    t.Run(1.1f);
    EXPECT_EQ(GoldManager::goldManager->goldTxt, "1000");
    EXPECT_TRUE(t.StartPanelReady());
    EXPECT_TRUE(t.rec.starts.empty());
  }
  {
    TableOptions o;
    o.storeFile = folder / "settings.db";
    Table t(o);
    t.app.Step(test::kFrame);
    EXPECT_EQ(t.Gold(), 1000);
    EXPECT_EQ(t.toast().shown, 0);
  }
  std::filesystem::remove_all(folder);
}

TEST(Refund, GivenTurkish_ThenToast19NamesTheAmountInTheMiddle) {
  TableOptions o = InFile({}, 100, 500);
  o.turkish = true;
  Table t(o);
  t.app.Step(test::kFrame);
  EXPECT_EQ(t.toast().notificationTxt->text, "Tamamlanmadan çıktığın oyundan sana 500 Gold iade edildi.");
  EXPECT_EQ(t.Gold(), 600);
}

TEST(Refund, GivenNoStakeOrANegativeOne_ThenNothingHappensAndNoToast) {
  for (int left : {0, -30}) {
    SCOPED_TRACE(left);
    Table t(InFile({}, 700, left));
    t.app.Step(test::kFrame);
    EXPECT_EQ(t.Gold(), 700);
    EXPECT_EQ(t.store().GetInt("returnTheGold"), left);
    EXPECT_EQ(t.toast().shown, 0);
  }
}

TEST(GoldCounter, GivenTheTableStart_ThenTheLabelsCountUpFrom0ToTheBalanceIn1s) {
  Table t(InFile({}, 1000, 0));
  t.app.Step(test::kFrame);
  GoldManager& g = *GoldManager::goldManager;
  t.Run(0.5f);
  int mid = std::stoi(g.goldTxt);
  EXPECT_GT(mid, 500);  // OutQuad
  EXPECT_LT(mid, 1000);
  EXPECT_EQ(g.goldTxt, g.goldCountTxt);
  t.Run(0.55f);
  EXPECT_EQ(g.goldTxt, "1000");
  EXPECT_FLOAT_EQ(g.GetCnt(), 1000);
}

TEST(GoldCounter, GivenTheCounterAt1000AndABalanceOf400_ThenItCountsDownTo400In1s) {
  Table t(InFile({}, 1000, 0));
  t.Run(1.2f);
  GoldManager& g = *GoldManager::goldManager;
  t.store().SetInt("goldCount", 400);
  g.GoldCountCounter();
  // A change of the balance after the counter started does not move its end.
  t.store().SetInt("goldCount", 10);
  t.Run(0.5f);
  EXPECT_LT(std::stoi(g.goldTxt), 1000);
  EXPECT_GT(std::stoi(g.goldTxt), 400);
  t.Run(0.55f);
  EXPECT_EQ(g.goldTxt, "400");
}

TEST(GoldCounter, GivenAValueWithAFraction_ThenTheLabelsShowItsIntegerPart) {
  Table t;
  t.app.Step(test::kFrame);
  GoldManager& g = *GoldManager::goldManager;
  const std::pair<float, const char*> cases[] = {{999.7f, "999"}, {0.2f, "0"}, {-3.9f, "-3"}, {16777217.0f, "16777216"}};
  for (auto [x, text] : cases) {
    g.SetCnt(x);
    EXPECT_EQ(g.goldTxt, text) << x;
    EXPECT_EQ(g.goldCountTxt, text) << x;
  }
}

}  // namespace
}  // namespace fs
