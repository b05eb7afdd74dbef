/*
 * Runs Play_IsLegal over a table of situations, asking about the cards of a hand one at a time.
 * The answer depends on the whole hand as well as on the card, since holding the led suit, a trump
 * or a beating card narrows what may be played. Each row therefore lists both the cards that must
 * be accepted and those that must be refused.
 */
#include "table/rules/legality.h"

#include <gtest/gtest.h>

#include "tests/support/cards.h"

#include <vector>

namespace fs {
namespace {

using test::C;
using test::D;
using test::H;
using test::S;

struct LegalityCase {
  const char* name;
  Suit trump;
  // In play order: the first card sets the led suit, and an empty table means the player is
  // leading.
  std::vector<Card> table;
  std::vector<Card> hand;       // the whole hand, picked card included
  std::vector<Card> legal;      // cards of the hand that may be played
  std::vector<Card> illegal;    // cards of the hand that may not
};

// Beating is strict and binds only when the hand can do it. Void in clubs with trumps 2 and 4, a
// table trump 3 leaves just the 4 legal, but against a table trump 10 neither beats, so both are
// legal. Once a plain suit has been trumped, following it no longer requires beating.
TEST(PlayIsLegal, GivenEachSituation_ThenExactlyTheObligedCardsAreLegal) {
  const LegalityCase cases[] = {
      {"leading: any card, trump or not", Suit::Hearts, {}, {C(2), H(11), S(10)}, {C(2), H(11), S(10)}, {}},
      {"trump led, table top trump 10: only a beating trump", Suit::Hearts, {H(10)},
       {H(3), H(11), C(11)}, {H(11)}, {H(3), C(11)}},
      {"trump led, table top trump 11: an equal 11 does not beat, any trump", Suit::Hearts, {H(4), H(11)},
       {H(3), H(11), C(11)}, {H(3), H(11)}, {C(11)}},
      {"trump led, clubs trump, table top trump from a later card", Suit::Clubs, {C(3), C(10), D(11)},
       {C(4), C(11), S(2)}, {C(11)}, {C(4), S(2)}},
      {"trump led, no trump held: anything", Suit::Hearts, {H(2)}, {C(2), S(11), D(10)},
       {C(2), S(11), D(10)}, {}},
      {"clubs led and held, someone trumped: follow, no need to beat", Suit::Hearts, {C(10), H(2)},
       {C(2), C(11), H(4), S(10)}, {C(2), C(11)}, {H(4), S(10)}},
      {"clubs led and held, no trump on table, can beat 10: only the 11", Suit::Hearts, {C(4), C(10)},
       {C(11), C(4), S(11)}, {C(11)}, {C(4), S(11)}},
      {"clubs led and held, cannot beat: any club", Suit::Hearts, {C(11), S(10)}, {C(11), C(3), D(11)},
       {C(11), C(3)}, {D(11)}},
      {"clubs led, higher card of another suit on table does not count", Suit::Hearts, {C(3), D(11)},
       {C(4), C(2)}, {C(4)}, {C(2)}},
      {"void in clubs, trumps 2 and 4, table trump 3: over-trump with the 4", Suit::Hearts, {C(10), H(3)},
       {H(2), H(4), S(11)}, {H(4)}, {H(2), S(11)}},
      {"void in clubs, trumps 2 and 4, table trump 10: any trump", Suit::Hearts, {C(10), H(10)},
       {H(2), H(4), S(11)}, {H(2), H(4)}, {S(11)}},
      {"void in clubs, trump held, no trump on table: any trump, never another suit", Suit::Hearts,
       {C(10), D(11)}, {H(2), H(11), S(11)}, {H(2), H(11)}, {S(11)}},
      {"void in clubs and in trump: anything", Suit::Hearts, {C(10), H(11)}, {S(2), D(11)}, {S(2), D(11)}, {}},
      {"spades led and held by the last seat, diamonds trump", Suit::Diamonds, {S(3), S(4), C(11)},
       {S(10), S(2), D(11)}, {S(10)}, {S(2), D(11)}},
  };
  for (const LegalityCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (Card card : c.legal) EXPECT_TRUE(Play_IsLegal(card, c.hand, c.table, c.trump)) << Card_Text(card);
    for (Card card : c.illegal) EXPECT_FALSE(Play_IsLegal(card, c.hand, c.table, c.trump)) << Card_Text(card);
    // A hand card forgotten in both lists makes the sum fall short, so a new row cannot silently
    // leave a card untested.
    EXPECT_EQ(c.legal.size() + c.illegal.size(), c.hand.size());
  }
}

}  // namespace
}  // namespace fs
