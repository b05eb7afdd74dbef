/*
 * Checks how a hand's declared points are counted per category, how a category's points become a
 * multiplier badge, and how categories are named. One list of hands serves two tests: the first
 * pins the points Declared_Count gives, the second feeds those points to Declared_Badge, so the
 * two scoring tables cannot drift apart on these hands. Category values run from 0 to
 * kCategoryCount - 1 and double as indexes into the points array, whose sum must equal the total.
 * MakeHand entries give suit, value and, where needed, the number of copies.
 */
#include "auction/rules/combinations.h"

#include <gtest/gtest.h>

#include "tests/support/cards.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "common/random.h"

namespace fs {
namespace {

using test::MakeHand;

constexpr Suit H = Suit::Hearts, S = Suit::Spades, D = Suit::Diamonds, C = Suit::Clubs;

// Ace, ten, king, queen and jack of one suit, each `times` over. It scores as a run only if that
// suit is trump when counted: the Diamonds run under Clubs is worth just a plain marriage, 20.
Hand TrumpRun(Suit s, int times = 1) {
  return MakeHand({{s, 11, times}, {s, 10, times}, {s, 4, times}, {s, 3, times}, {s, 2, times}});
}

// Takes the first hand by value, so the caller's hand stays as it was. Nothing checks that the
// joined cards could be dealt together.
Hand Join(Hand a, const Hand& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A category left out of the map is still checked, against 0, so an unexpected extra score fails
// the case. The run flag is compared apart from the points.
struct CountCase {
  const char* name;
  Hand hand;
  Suit trump;
  std::map<Category, int> expected;  // categories not listed hold none
  bool trumpRun = false;
};

// A set is worth as many rounds as its scarcest suit has cards: aces held 2, 2, 2, 1 score 100,
// not 1000. One card may serve several categories, as the queen of Spades does in finik, queens
// set and marriage. The exception is the trump run, which uses up its king and queen for
// marriages: three kings and two queens with one run leave two kings and one queen, so one trump
// marriage, 40. Points do not grow evenly: finik goes 40, 300, 600, 3600.
std::vector<CountCase> CountCases() {
  return {
      {"empty hand", {}, H, {}},
      {"tens form no set", MakeHand({{H, 10}, {S, 10}, {D, 10}, {C, 10}}), H, {}},
      {"finik once: two queens of Spades, one jack of Diamonds", MakeHand({{S, 3, 2}, {D, 2, 1}}), H,
       {{Category::Finik, 40}}},
      {"finik twice", MakeHand({{S, 3, 2}, {D, 2, 2}}), H, {{Category::Finik, 300}}},
      {"finik three times", MakeHand({{S, 3, 3}, {D, 2, 3}}), C, {{Category::Finik, 600}}},
      {"finik four times", MakeHand({{S, 3, 4}, {D, 2, 4}}), H, {{Category::Finik, 3600}}},
      {"two aces of every suit", MakeHand({{H, 11, 2}, {S, 11, 2}, {D, 11, 2}, {C, 11, 2}}), H,
       {{Category::As, 1000}}},
      {"two aces of three suits, one of Clubs", MakeHand({{H, 11, 2}, {S, 11, 2}, {D, 11, 2}, {C, 11, 1}}), H,
       {{Category::As, 100}}},
      {"three aces sets", MakeHand({{H, 11, 3}, {S, 11, 3}, {D, 11, 3}, {C, 11, 4}}), D, {{Category::As, 1500}}},
      {"four aces sets", MakeHand({{H, 11, 4}, {S, 11, 4}, {D, 11, 4}, {C, 11, 4}}), D, {{Category::As, 2000}}},
      {"one king of every suit", MakeHand({{H, 4}, {S, 4}, {D, 4}, {C, 4}}), H, {{Category::King, 80}}},
      {"four kings sets", MakeHand({{H, 4, 4}, {S, 4, 4}, {D, 4, 4}, {C, 4, 4}}), H, {{Category::King, 1600}}},
      {"one queen of every suit", MakeHand({{H, 3}, {S, 3}, {D, 3}, {C, 3}}), H, {{Category::Quin, 60}}},
      {"three queens sets", MakeHand({{H, 3, 3}, {S, 3, 3}, {D, 3, 3}, {C, 3, 3}}), H, {{Category::Quin, 900}}},
      {"all sixteen jacks", MakeHand({{H, 2, 4}, {S, 2, 4}, {D, 2, 4}, {C, 2, 4}}), S, {{Category::Jack, 800}}},
      {"two jacks sets", MakeHand({{H, 2, 2}, {S, 2, 2}, {D, 2, 2}, {C, 2, 3}}), S, {{Category::Jack, 400}}},
      {"one trump run, its king and queen do not marry", TrumpRun(H), H, {{Category::Trump, 150}}, true},
      {"trump run plus a second trump king and queen", Join(TrumpRun(H), MakeHand({{H, 4}, {H, 3}})), H,
       {{Category::Trump, 150}, {Category::HeartsMary, 40}}, true},
      {"trump run with three kings and two queens: one marriage left",
       Join(TrumpRun(H), MakeHand({{H, 4, 2}, {H, 3, 1}})), H,
       {{Category::Trump, 150}, {Category::HeartsMary, 40}}, true},
      {"two trump runs", TrumpRun(S, 2), S, {{Category::Trump, 300}}, true},
      {"three trump runs", TrumpRun(C, 3), C, {{Category::Trump, 450}}, true},
      {"four trump runs fill the hand", TrumpRun(H, 4), H, {{Category::Trump, 600}}, true},
      {"the same four runs under another trump are plain marriages", TrumpRun(H, 4), S,
       {{Category::HeartsMary, 80}}},
      {"run of a non-trump suit is only a marriage", TrumpRun(D), C, {{Category::DiamondsMary, 20}}},
      {"Hearts king and queen with Spades trump", MakeHand({{H, 4}, {H, 3}}), S, {{Category::HeartsMary, 20}}},
      {"two kings and one queen of Clubs, Clubs not trump", MakeHand({{C, 4, 2}, {C, 3, 1}}), H,
       {{Category::ClubsMary, 20}}},
      {"four plain marriages of Diamonds", MakeHand({{D, 4, 4}, {D, 3, 4}}), C, {{Category::DiamondsMary, 80}}},
      {"three plain marriages of Spades", MakeHand({{S, 4, 3}, {S, 3, 3}}), H, {{Category::SpadesMary, 60}}},
      {"trump marriages without a run", MakeHand({{H, 4, 4}, {H, 3, 4}}), H, {{Category::HeartsMary, 160}}},
      {"three trump marriages", MakeHand({{D, 4, 3}, {D, 3, 3}}), D, {{Category::DiamondsMary, 120}}},
      {"trump marriage of Clubs", MakeHand({{C, 4, 2}, {C, 3, 2}}), C, {{Category::ClubsMary, 80}}},
      {"queen of Spades in finik, marriage and queens set at once",
       MakeHand({{S, 3}, {D, 2}, {S, 4}, {H, 3}, {D, 3}, {C, 3}}), H,
       {{Category::Finik, 40}, {Category::Quin, 60}, {Category::SpadesMary, 20}}},
      {"trump king in a run still counts for the kings set", Join(TrumpRun(H), MakeHand({{S, 4}, {D, 4}, {C, 4}})),
       H, {{Category::Trump, 150}, {Category::King, 80}}, true},
      {"finik cards inside a trump run of Spades", Join(TrumpRun(S), MakeHand({{D, 2}})), S,
       {{Category::Trump, 150}, {Category::Finik, 40}}, true},
      {"marriages in every suit under Hearts", MakeHand({{H, 4}, {H, 3}, {S, 4}, {S, 3}, {D, 4}, {D, 3}, {C, 4}, {C, 3}}),
       H,
       {{Category::King, 80},
        {Category::Quin, 60},
        {Category::HeartsMary, 40},
        {Category::SpadesMary, 20},
        {Category::DiamondsMary, 20},
        {Category::ClubsMary, 20}}},
      {"cards with a value outside the deck are ignored", MakeHand({{H, 4}, {H, 3}, {H, 5, 3}, {S, 7}}), S,
       {{Category::HeartsMary, 20}}},
  };
}

TEST(DeclaredCount, GivenHandsOfEveryCategoryAndOverlap_WhenCounted_ThenPointsMatchTheTable) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.name);
    Declared d = Declared_Count(c.hand, c.trump);
    int expectedTotal = 0;
    // Walks the categories and not the map, so that those expected to be empty are checked too.
    for (int i = 0; i < kCategoryCount; ++i) {
      Category cat = Category(i);
      auto it = c.expected.find(cat);
      int want = it == c.expected.end() ? 0 : it->second;
      expectedTotal += want;
      EXPECT_EQ(d.points[size_t(i)], want) << Category_Name(cat);
    }
    // Catches a category that is scored but not added in. Marriages in every suit under Hearts
    // should give 80 + 60 + 40 + 20 + 20 + 20 = 240.
    EXPECT_EQ(d.total, expectedTotal);
    EXPECT_EQ(d.trumpRun, c.trumpRun);
  }
}

// A badge is looked up by exact points, so a new or changed score in the count needs a matching
// row in the badge table. This test fails when the row is missing.
TEST(DeclaredCount, GivenAnyCountedValue_ThenThePanelHasABadgeForIt) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.name);
    Declared d = Declared_Count(c.hand, c.trump);
    for (int i = 0; i < kCategoryCount; ++i) {
      // Zero points have an empty badge by rule, so they would fail the check below for no reason.
      if (d.points[size_t(i)] == 0) continue;
      EXPECT_FALSE(Declared_Badge(Category(i), d.points[size_t(i)], c.trump).empty()) << Category_Name(Category(i));
    }
  }
}

// Each hand is counted forwards and backwards under all four trumps. A count that relied on
// neighbouring cards or on a sorted hand would differ between the two.
TEST(DeclaredCount, GivenDealtHands_WhenCardOrderChanges_ThenTheCountDoesNot) {
  Rng rng(2024);
  std::vector<Card> deck(Deck_Standard().begin(), Deck_Standard().end());
  for (int deal = 0; deal < 50; ++deal) {
    // Shuffles from the back. The upper end of Range is excluded, so the + 1 lets a card stay
    // where it is. The deck is not put back in order between deals; each shuffle starts from the
    // last one.
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[size_t(rng.Range(0, int(i) + 1))]);
    Hand hand(deck.begin(), deck.begin() + kHandSize);
    Hand reversed(hand.rbegin(), hand.rend());
    for (Suit trump : kSuitsInDeckOrder) {
      Declared a = Declared_Count(hand, trump);
      Declared b = Declared_Count(reversed, trump);
      EXPECT_EQ(a.total, b.total);
      // Compared as well as the total, since two errors in different categories could cancel out
      // in the sum.
      EXPECT_EQ(a.points, b.points);
      // Holds the total to the sum of its parts on dealt hands too, where no expected points are
      // written down.
      EXPECT_EQ(a.total, std::accumulate(a.points.begin(), a.points.end(), 0));
    }
  }
}

struct BadgeCase {
  Category category;
  int points;
  Suit trump;
  std::string_view badge;
};

// The trump decides how marriage points are read: 80 in Spades is two marriages at 40 when Spades
// is trump, but four at 20 under Hearts. Points must match a row exactly. So 20 in Hearts under
// Hearts has no badge, because one trump marriage is already 40, and 120 in Clubs under Hearts has
// none, because four plain ones stop at 80.
TEST(DeclaredBadge, GivenEachRowsValues_ThenTheMultiplierMatchesThePanelTable) {
  const BadgeCase cases[] = {
      {Category::As, 100, H, "*1"},      {Category::As, 1000, H, "*2"},     {Category::As, 1500, H, "*3"},
      {Category::As, 2000, H, "*4"},     {Category::King, 80, H, "*1"},     {Category::King, 800, H, "*2"},
      {Category::King, 1200, H, "*3"},   {Category::King, 1600, H, "*4"},   {Category::Quin, 60, H, "*1"},
      {Category::Quin, 600, H, "*2"},    {Category::Quin, 900, H, "*3"},    {Category::Quin, 1200, H, "*4"},
      {Category::Jack, 40, H, "*1"},     {Category::Jack, 400, H, "*2"},    {Category::Jack, 600, H, "*3"},
      {Category::Jack, 800, H, "*4"},    {Category::Trump, 150, S, "*1"},   {Category::Trump, 300, S, "*2"},
      {Category::Trump, 450, S, "*3"},   {Category::Trump, 600, S, "*4"},   {Category::Finik, 40, D, "*1"},
      {Category::Finik, 300, D, "*2"},   {Category::Finik, 600, D, "*3"},   {Category::Finik, 3600, D, "*4"},
      // Marriage rows: the trump line when the row's suit is trump, else the plain line.
      {Category::SpadesMary, 80, S, "*2"}, {Category::SpadesMary, 80, H, "*4"},
      {Category::HeartsMary, 40, H, "*1"}, {Category::HeartsMary, 40, C, "*2"},
      {Category::DiamondsMary, 20, C, "*1"}, {Category::DiamondsMary, 160, D, "*4"},
      {Category::ClubsMary, 120, C, "*3"}, {Category::ClubsMary, 60, H, "*3"},
      // No badge: none held, or a value the row does not hold.
      {Category::As, 0, H, ""},          {Category::King, 100, H, ""},      {Category::Finik, 3000, H, ""},
      {Category::ClubsMary, 120, H, ""}, {Category::HeartsMary, 20, H, ""}, {Category::Trump, -150, H, ""},
  };
  for (const BadgeCase& c : cases) {
    // The trump belongs in the trace because some rows differ in nothing else, such as the two
    // with 80 in Spades.
    SCOPED_TRACE(std::string(Category_Name(c.category)) + " " + std::to_string(c.points) + " trump " +
                 std::string(Suit_Tag(c.trump)));
    EXPECT_EQ(Declared_Badge(c.category, c.points, c.trump), c.badge);
  }
}

// Fixes both the spelling and the enum order. The loop reads one name per category, so a category
// added to the enum needs its name added here at the same position.
TEST(CategoryName, GivenEveryCategory_ThenItsTextNameInPanelOrder) {
  const std::string_view names[] = {"as",         "king",         "quin",      "jack",  "heartsMary",
                                    "spadesMary", "diamondsMary", "clubsMary", "trump", "finik"};
  for (int i = 0; i < kCategoryCount; ++i) EXPECT_EQ(Category_Name(Category(i)), names[i]);
}

}  // namespace
}  // namespace fs
