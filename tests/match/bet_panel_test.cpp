// The game mode and stake panel on the real table scene: what it shows for each stored choice,
// what each toggle stores, and that nothing acts before its first opening has ended.
#include <gtest/gtest.h>

#include "match_test_support.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

// An empty option leaves its key unwritten, which is how a first run is set up. The lambda copies
// both options because it outlives this call.
TableOptions Stored(std::optional<int> mode, std::optional<int> stake) {
  TableOptions o;
  o.before = [=](eng::KvStore& s) {
    if (mode) s.SetInt("gameMode", *mode);
    if (stake) s.SetInt("betAmount", *stake);
  };
  return o;
}

// Modes and rows count from 1 while the arrays count from 0. The result is the first row that is
// on, or 0 when none is.
int OnRow(BetPanel& b, int mode) {
  for (int r = 1; r <= 3; ++r)
    if (b.stakeToggle[size_t(mode - 1)][size_t(r - 1)]->isOn) return r;
  return 0;
}
// Counts over the groups of all modes, hidden ones included, so it catches a toggle left on where
// OnRow does not look.
int TogglesOn(BetPanel& b) {
  int n = 0;
  for (const auto& m : b.stakeToggle)
    for (const ui::Toggle* t : m) n += t->isOn;
  return n;
}

// The shown values and the stored ones are held apart because they can differ: an unknown mode is
// displayed as 1 but stays in the store as it was.
struct OpenCase {
  const char* name;
  std::optional<int> mode, stake;
  int shownMode, row;
  int storedMode, storedStake;
};

TEST(BetPanel, GivenAStoredChoice_WhenTheStartPanelOpens_ThenItShowsTheModeTheStakeAndTheHighlight) {
  // A stake that the shown mode does not offer falls back to that mode's first row, and the store
  // is rewritten: Normal with 50 becomes 500, and mode 7, shown as Easy, turns 5000 into 50. A
  // stake that fits is kept, as 100 is with mode 0, which gives row 2. A first run stores mode 1
  // and stake 50.
  const OpenCase cases[] = {
      {"first run", std::nullopt, std::nullopt, 1, 1, 1, 50},
      {"Normal with an Easy stake", 2, 50, 2, 1, 2, 500},
      {"an unknown mode", 0, 100, 1, 2, 0, 100},
      {"mode 7 with a Hard stake", 7, 5000, 1, 1, 7, 50},
      {"Hard with 10000", 3, 10000, 3, 2, 3, 10000},
      {"Easy with 250", 1, 250, 1, 3, 1, 250},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table t(Stored(c.mode, c.stake));
    // Long enough for the 0.2 s opening to end, which the checks on the open panel rely on.
    t.Run(0.3f);
    BetPanel& b = t.bet();
    EXPECT_TRUE(b.betPnl->IsOpen());
    EXPECT_TRUE(b.first);
    EXPECT_TRUE(SetPanel::openPnl);
    EXPECT_EQ(b.ShownMode(), c.shownMode);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(b.gameModeTGToggle[size_t(k - 1)]->isOn, k == c.shownMode);
      EXPECT_EQ(b.HighlightShown(k), k == c.shownMode);
      for (const ui::Toggle* s : b.stakeToggle[size_t(k - 1)]) EXPECT_EQ(s->visible, k == c.shownMode);
    }
    EXPECT_EQ(OnRow(b, c.shownMode), c.row);
    // Together with the row check, this proves that the groups of the other two modes have nothing
    // switched on.
    EXPECT_EQ(TogglesOn(b), 1);
    EXPECT_EQ(b.HighlightPosition(c.shownMode), BetPanel::RowPosition(c.row));
    EXPECT_EQ(t.store().GetInt("gameMode"), c.storedMode);
    EXPECT_EQ(t.store().GetInt("betAmount"), c.storedStake);
  }
  EXPECT_EQ(BetPanel::RowPosition(1), (eng::Vec2{0, 120}));
  EXPECT_EQ(BetPanel::RowPosition(2), (eng::Vec2{0, 0}));
  EXPECT_EQ(BetPanel::RowPosition(3), (eng::Vec2{0, -120}));
}

TEST(BetPanel, GivenTheLabels_ThenTheyAreTheGamesTextsInEachLanguage) {
  for (bool turkish : {true, false}) {
    TableOptions o;
    o.turkish = turkish;
    Table t(o);
    // One frame is enough here, since the labels are read without waiting for the opening to end.
    t.app.Step(test::kFrame);
    BetPanel& b = t.bet();
    EXPECT_EQ(b.betPnlTitle1->text, turkish ? "OYUN MODU" : "GAME MODE");
    EXPECT_EQ(b.betPnlTitle2->text, turkish ? "BAHİS MİKTARI" : "BET AMOUNT");
    EXPECT_EQ(b.newAGameBtn->text, turkish ? "Yeni oyun başlat" : "Start new game");
    EXPECT_EQ(b.gameModeTGToggle[0]->text, turkish ? "Kolay" : "Easy");
    EXPECT_EQ(b.gameModeTGToggle[1]->text, "Normal");
    EXPECT_EQ(b.gameModeTGToggle[2]->text, turkish ? "Zor" : "Hard");
  }
}

// Unlike opening the panel, changing the mode by a tap does not replace a stake that does not fit.
// 100 stays stored under Normal with no toggle or highlight shown, and it is row 2 again once Easy
// is back.
TEST(BetPanel, GivenEasy100AndNormalTapped_ThenNoStakeIsChosenUntilEasyIsTappedAgain) {
  Table t(Stored(1, 100));
  t.Run(0.3f);
  BetPanel& b = t.bet();
  ASSERT_TRUE(b.betPnl->Click("2"));
  EXPECT_EQ(t.store().GetInt("gameMode"), 2);
  EXPECT_EQ(b.ShownMode(), 2);
  EXPECT_EQ(TogglesOn(b), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(b.HighlightShown(k));
  EXPECT_EQ(t.store().GetInt("betAmount"), 100);
  EXPECT_FALSE(b.GetBetChoose());
  ASSERT_TRUE(b.betPnl->Click("1"));
  EXPECT_EQ(t.store().GetInt("gameMode"), 1);
  EXPECT_EQ(OnRow(b, 1), 2);
  EXPECT_TRUE(b.HighlightShown(1));
  EXPECT_EQ(b.HighlightPosition(1), BetPanel::RowPosition(2));
  EXPECT_TRUE(b.GetBetChoose());
}

TEST(BetPanel, GivenNormal500_ThenTapping2500StoresItAndMovesTheHighlightToRow3) {
  Table t(Stored(2, 500));
  t.Run(0.3f);
  BetPanel& b = t.bet();
  std::vector<std::pair<int, bool>> reported;
  // The stake group's order: the toggle switched off reports first, then the one switched on.
  for (int r = 1; r <= 3; ++r) {
    ui::Toggle* tg = b.stakeToggle[1][size_t(r - 1)];
    // The panel's own handler is kept and called from the wrapper, so the tap still stores the
    // stake and moves the highlight while the order is recorded.
    auto inner = tg->onChanged;
    tg->onChanged = [&reported, inner, r](bool on) {
      reported.push_back({r, on});
      inner(on);
    };
  }
  ASSERT_TRUE(b.betPnl->Click("2500"));
  // 500 is row 1 and 2500 is row 3 of Normal, so the tap reports row 1 off and then row 3 on.
  EXPECT_EQ(reported, (std::vector<std::pair<int, bool>>{{1, false}, {3, true}}));
  EXPECT_EQ(t.store().GetInt("betAmount"), 2500);
  EXPECT_EQ(OnRow(b, 2), 3);
  EXPECT_TRUE(b.HighlightShown(2));
  EXPECT_EQ(b.HighlightPosition(2), (eng::Vec2{0, -120}));
  // Tapping the stake that is on changes nothing.
  ASSERT_TRUE(b.betPnl->Click("2500"));
  // The count is still the two reports of the first tap, so the second one called no handler.
  EXPECT_EQ(reported.size(), 2u);
}

TEST(BetPanel, GivenTapsBeforeTheFirstOpeningHasEnded_ThenNothingIsStoredOrMoved) {
  Table t(Stored(1, 50));
  t.app.Step(test::kFrame);  // opening: 0.2 s
  BetPanel& b = t.bet();
  // Stops the test if the opening is already over, because the refusals below would then mean
  // nothing.
  ASSERT_FALSE(b.first);
  EXPECT_FALSE(b.betPnl->Click("100"));
  EXPECT_FALSE(b.betPnl->Click("2"));
  // Even a handler reached another way does nothing yet.
  b.GameModeToogleClick(3);
  b.GameModeTGToggleClick(1, 3, true);
  EXPECT_EQ(t.store().GetInt("gameMode"), 1);
  EXPECT_EQ(t.store().GetInt("betAmount"), 50);
  EXPECT_EQ(b.ShownMode(), 1);
  EXPECT_EQ(b.HighlightPosition(1), BetPanel::RowPosition(1));
  // With the first frame this passes the 0.2 s opening, and the same tap on 100 that was refused
  // is now accepted.
  t.Run(0.25f);
  EXPECT_TRUE(b.first);
  ASSERT_TRUE(b.betPnl->Click("100"));
  EXPECT_EQ(t.store().GetInt("betAmount"), 100);
}

TEST(BetPanel, GivenTheChoiceMade_ThenItSurvivesTheNextTableStartWithoutAMatch) {
  test::TableOptions o;
  // Both tables below use this one file, so the choice can pass from the first to the second.
  o.storeFile = test::TempFolder("bet") / "settings.db";
  {
    // The first table is destroyed at the end of this block, before the second starts, so what the
    // second shows has to come from the file.
    Table t(o);
    t.Run(0.3f);
    ASSERT_TRUE(t.bet().betPnl->Click("3"));
    ASSERT_TRUE(t.bet().betPnl->Click("25000"));
  }
  Table t(o);
  t.Run(0.3f);
  EXPECT_EQ(t.bet().ShownMode(), 3);
  // 25000 is the third stake of Hard. A lost choice would show mode 1 with 50, as on a first run.
  EXPECT_EQ(OnRow(t.bet(), 3), 3);
  EXPECT_EQ(t.store().GetInt("betAmount"), 25000);
  std::filesystem::remove_all(o.storeFile.parent_path());
}

}  // namespace
}  // namespace fs
