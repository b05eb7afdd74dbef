// The declarations panel on the real table scene: each seat's page against the rules' count of
// its hand, the badges, paging, both languages, and the close that starts trick play.
#include <gtest/gtest.h>

#include "auction/rules/combinations.h"
#include "auction/rules/computer_bid.h"
#include "auction_table.h"

namespace fs::test {
namespace {

// Runs the auction with the human on the computer rule, up to the declarations panel.
void ToDeclarations(AuctionTable& t) {
  ASSERT_TRUE(t.StartMatch());
  ASSERT_TRUE(t.RunUntil(
      [&] {
        if (AuctionDriver_OpenPanel() == AuctionPanelKind::Declarations) return true;
        AuctionDriver_Act(t.app, t.humanRng);
        return false;
      },
      200.0f));
}

// The page shown matches the rules' count of the seat's hand under the deal's trump.
void ExpectPageOf(AuctionTable& t, int seat) {
  SCOPED_TRACE("page of seat " + std::to_string(seat));
  ShowHandManager& m = t.sh();
  Suit trump = TrumpManager::trumpManager->trump;
  Declared d = Declared_Count(t.rec.hands[size_t(seat - 1)], trump);
  static const char* nameKeys[4] = {"Name", "P2Name", "P3Name", "P4Name"};
  EXPECT_EQ(m.showPlyr, seat);
  EXPECT_EQ(m.playerNameTxt->text, t.app.store()->GetString(nameKeys[seat - 1]));
  EXPECT_EQ(m.playerTotalTxt->text, std::to_string(d.total));
  EXPECT_EQ(m.trumpRunSuit, trump);
  for (int c = 0; c < kCategoryCount; ++c) {
    SCOPED_TRACE(std::string(Category_Name(Category(c))));
    int points = d.points[size_t(c)];
    EXPECT_EQ(m.valueTxt[size_t(c)]->text, std::to_string(points));
    EXPECT_EQ(m.badgeBg[size_t(c)]->visible, points != 0);
    if (points != 0) {
      EXPECT_EQ(m.valueTxt[size_t(c)]->color, (ui::Color{0, 0, 0, 1}));
      EXPECT_EQ(m.rowBg[size_t(c)]->fill, ShowHandManager::progressbar4Sp);
      EXPECT_EQ(m.badgeTxt[size_t(c)]->text, Declared_Badge(Category(c), points, trump));
    } else {
      EXPECT_EQ(m.valueTxt[size_t(c)]->color, (ui::Color{1, 1, 1, 1}));
      EXPECT_EQ(m.rowBg[size_t(c)]->fill, ShowHandManager::btnTxtSp);
    }
  }
}

TEST(Declarations, GivenTrumpIsNamed_ThenEveryPageShowsThatSeatsCountAndPagingStaysWithinTheSeats) {
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    AuctionTable t(2, turkish);
    ToDeclarations(t);
    ShowHandManager& m = t.sh();
    ShowHandPanel& p = t.showHand();
    EXPECT_EQ(m.playerTotalTitle->text, turkish ? "AÇILAN" : "OPENED");
    ExpectPageOf(t, 1);
    EXPECT_FALSE(m.previousBtn->visible);
    EXPECT_TRUE(m.nextBtn->visible);
    EXPECT_FALSE(p.Click("previous")) << "hidden on the first page";

    for (int seat = 2; seat <= 4; ++seat) {
      ASSERT_TRUE(p.Click("next"));
      ExpectPageOf(t, seat);
      EXPECT_TRUE(m.previousBtn->visible);
      EXPECT_EQ(m.nextBtn->visible, seat < 4);
    }
    EXPECT_FALSE(p.Click("next")) << "hidden on the last page";
    ASSERT_TRUE(p.Click("previous"));
    ExpectPageOf(t, 3);
    EXPECT_TRUE(m.previousBtn->visible);
    EXPECT_TRUE(m.nextBtn->visible);

    // The seats' labels and the record hold the same totals, and the observer was told them.
    for (int seat = 1; seat <= 4; ++seat) {
      int total = Declared_Count(t.rec.hands[size_t(seat - 1)], TrumpManager::trumpManager->trump).total;
      EXPECT_EQ(t.bm().openedNumberTxt[size_t(seat - 1)], std::to_string(total));
      EXPECT_EQ(t.bm().OpenedCnt(seat), total);
    }
    std::vector<AuctionEvent> declared = t.rec.OfKind(AuctionEvent::Declared);
    ASSERT_EQ(declared.size(), 4u);
    for (const AuctionEvent& e : declared) {
      Declared d = Declared_Count(t.rec.hands[size_t(e.seat - 1)], TrumpManager::trumpManager->trump);
      std::vector<std::pair<std::string, std::string>> want;
      for (int c = 0; c < kCategoryCount; ++c)
        if (d.points[size_t(c)] != 0)
          want.emplace_back(std::string(Category_Name(Category(c))), std::to_string(d.points[size_t(c)]));
      EXPECT_EQ(e.texts, want) << "seat " << e.seat;
    }
  }
}

TEST(Declarations, GivenTheCloseButtonOnAnyPage_ThenPlayStartsAtOnceWithTheDeclarerToLead) {
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE("closed on page " + std::to_string(page));
    AuctionTable t(40 + uint64_t(page));
    ToDeclarations(t);
    for (int i = 1; i < page; ++i) ASSERT_TRUE(t.showHand().Click("next"));
    EXPECT_FALSE(t.game().gameState);
    ASSERT_TRUE(t.showHand().Click("close"));
    EXPECT_TRUE(t.game().gameState);
    EXPECT_FALSE(SetPanel::openPnl);
    EXPECT_EQ(t.game().order, t.bm().tenderPlayer);
    const AuctionEvent* start = t.rec.Last(AuctionEvent::PlayStart);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->seat, t.bm().tenderPlayer);
    EXPECT_EQ(start->amount, t.bm().tenderCount);
    EXPECT_EQ(start->trump, TrumpManager::trumpManager->trump);
    EXPECT_FALSE(t.showHand().Click("close")) << "a second close does nothing";
    EXPECT_EQ(t.rec.OfKind(AuctionEvent::PlayStart).size(), 1u);

    // The declarer leads: a computer declarer plays the first card; for the human, nobody else
    // plays before it does.
    t.Run(2.0f);
    std::vector<AuctionEvent> plays = t.rec.OfKind(AuctionEvent::Play);
    if (t.bm().tenderPlayer == 1) {
      EXPECT_TRUE(plays.empty());
      EXPECT_EQ(t.game().order, 1);
    } else {
      ASSERT_FALSE(plays.empty());
      EXPECT_EQ(plays[0].seat, t.bm().tenderPlayer);
    }
  }
}

// A page filled from given texts, as the counting would leave them.
struct PageCase {
  const char* name;
  Suit trump;
  std::vector<std::pair<Category, const char*>> texts;  // every other category "0"
  std::vector<std::pair<Category, const char*>> badges; // the badge each held category shows
};

TEST(Declarations, GivenHeldValues_ThenEachRowShowsItsValueWithTheBadgeOfItsTable) {
  const PageCase cases[] = {
      {"kings twice, the trump marriage once", Suit::Hearts,
       {{Category::King, "800"}, {Category::HeartsMary, "40"}},
       {{Category::King, "*2"}, {Category::HeartsMary, "*1"}}},
      {"spades marriage 80 under Spades", Suit::Spades, {{Category::SpadesMary, "80"}}, {{Category::SpadesMary, "*2"}}},
      {"spades marriage 80 under Hearts", Suit::Hearts, {{Category::SpadesMary, "80"}}, {{Category::SpadesMary, "*4"}}},
      {"jacks four times", Suit::Clubs, {{Category::Jack, "800"}}, {{Category::Jack, "*4"}}},
      {"finik four times, runs three times", Suit::Diamonds,
       {{Category::Finik, "3600"}, {Category::Trump, "450"}},
       {{Category::Finik, "*4"}, {Category::Trump, "*3"}}},
  };
  AuctionTable t(1);
  ASSERT_TRUE(t.StartMatch());
  ShowHandManager& m = t.sh();
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrumpManager::trumpManager->trump = c.trump;
    m.ResetIt();
    for (auto [cat, text] : c.texts) m.Text(2, cat) = text;
    m.ShowIt(2);
    for (int k = 0; k < kCategoryCount; ++k) {
      Category cat = Category(k);
      SCOPED_TRACE(std::string(Category_Name(cat)));
      const char* held = nullptr;
      for (auto [hc, text] : c.texts)
        if (hc == cat) held = text;
      EXPECT_EQ(m.valueTxt[size_t(k)]->text, held ? held : "0");
      EXPECT_EQ(m.badgeBg[size_t(k)]->visible, held != nullptr);
      EXPECT_EQ(m.valueTxt[size_t(k)]->color, held ? (ui::Color{0, 0, 0, 1}) : (ui::Color{1, 1, 1, 1}));
      for (auto [bc, badge] : c.badges)
        if (bc == cat) {
          EXPECT_EQ(m.badgeTxt[size_t(k)]->text, badge);
        }
    }
    // The trump run's cards are drawn in the trump suit whatever the seat holds.
    EXPECT_EQ(m.trumpRunSuit, c.trump);
  }
}

}  // namespace
}  // namespace fs::test
