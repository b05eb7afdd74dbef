/*
 * Scores a hand by first reducing it to a table of card counts by value and suit, then reading
 * each combination off that table as the minimum of the counts it needs. That minimum is the
 * number of times the combination is held and indexes a points table. The count table does not
 * depend on trump, so one pass over the hand serves a single trump or all four. Badges go the
 * other way, from points back to the multiplier.
 */
#include "auction/rules/combinations.h"

#include <algorithm>

namespace fs {
namespace {

// Points by how many times a combination is held, k = 0..4.
using PointsByK = std::array<int, 5>;
// These tables are indexed directly by k, so the leading 0 must stay. The steps are not
// proportional: one set of aces gives 100, two give 1000.
constexpr PointsByK kAces = {0, 100, 1000, 1500, 2000};
constexpr PointsByK kKings = {0, 80, 800, 1200, 1600};
constexpr PointsByK kQueens = {0, 60, 600, 900, 1200};
constexpr PointsByK kJacks = {0, 40, 400, 600, 800};
constexpr PointsByK kPlainMarriage = {0, 20, 40, 60, 80};
constexpr PointsByK kTrumpMarriage = {0, 40, 80, 120, 160};
constexpr PointsByK kTrumpRun = {0, 150, 300, 450, 600};
constexpr PointsByK kFinik = {0, 40, 300, 600, 3600};

constexpr int kMaxTimes = 4;

// Rows of the per-hand count table: one per card value.
enum ValueRow { kAce = 0, kTen, kKing, kQueen, kJack, kValueRows };

// Gives -1 for a value outside the five, which CountCards relies on to skip the card.
int ValueRowOf(int value) {
  switch (value) {
    case 11: return kAce;
    case 10: return kTen;
    case 4: return kKing;
    case 3: return kQueen;
    case 2: return kJack;
    default: return -1;
  }
}

int SuitCol(Suit s) { return int(s); }

Category MarriageOf(Suit s) {
  switch (s) {
    case Suit::Hearts: return Category::HeartsMary;
    case Suit::Spades: return Category::SpadesMary;
    case Suit::Diamonds: return Category::DiamondsMary;
    case Suit::Clubs: return Category::ClubsMary;
  }
  return Category::HeartsMary;
}

std::optional<Suit> SuitOfMarriage(Category c) {
  switch (c) {
    case Category::HeartsMary: return Suit::Hearts;
    case Category::SpadesMary: return Suit::Spades;
    case Category::DiamondsMary: return Suit::Diamonds;
    case Category::ClubsMary: return Suit::Clubs;
    default: return std::nullopt;
  }
}

const PointsByK& PointsOf(Category c, Suit trump) {
  switch (c) {
    case Category::As: return kAces;
    case Category::King: return kKings;
    case Category::Quin: return kQueens;
    case Category::Jack: return kJacks;
    case Category::Trump: return kTrumpRun;
    case Category::Finik: return kFinik;
    default: break;
  }
  // For a marriage the trump decides the table; one marriage is worth 40 in trump and 20
  // elsewhere.
  return SuitOfMarriage(c) == trump ? kTrumpMarriage : kPlainMarriage;
}

// Keeps k a valid index into the five-entry points tables.
int Times(int k) { return std::clamp(k, 0, kMaxTimes); }

}  // namespace

namespace {

using CountTable = int[kValueRows][4];

// One pass over the hand; every combination is then read off this table.
void CountCards(std::span<const Card> hand, CountTable& count) {
  for (Card c : hand) {
    int row = ValueRowOf(c.value);
    int col = SuitCol(c.suit);
    // The check must come before the increment, since a row of -1 would write outside the table.
    if (row < 0 || col < 0 || col > 3) continue;
    ++count[row][col];
  }
}

Declared CountUnder(const CountTable& count, Suit trump) {
  Declared d;
  // Points are overwritten but the total accumulates, so the two agree only while each category is
  // added at most once per count.
  auto add = [&d](Category c, int points) {
    d.points[size_t(c)] = points;
    d.total += points;
  };

  // Two queens of Spades and three jacks of Diamonds make two finiks, 300 points; the same cards
  // still count below for sets and marriages.
  int finik = Times(std::min(count[kQueen][SuitCol(Suit::Spades)], count[kJack][SuitCol(Suit::Diamonds)]));
  if (finik > 0) add(Category::Finik, kFinik[finik]);

  struct SetRow {
    ValueRow row;
    Category category;
    const PointsByK* points;
  };
  constexpr SetRow kSets[] = {{kAce, Category::As, &kAces},
                              {kKing, Category::King, &kKings},
                              {kQueen, Category::Quin, &kQueens},
                              {kJack, Category::Jack, &kJacks}};
  for (const SetRow& set : kSets) {
    const int* r = count[set.row];
    // The scarcest suit limits the sets: aces held 2, 1, 3, 1 across the suits make one set, 100
    // points.
    int k = Times(std::min({r[0], r[1], r[2], r[3]}));
    if (k > 0) add(set.category, (*set.points)[k]);
  }

  for (Suit s : kSuitsInDeckOrder) {
    // Trump is left out because its marriage has its own table and must first give up the cards
    // used by runs.
    if (s == trump) continue;
    int k = Times(std::min(count[kKing][SuitCol(s)], count[kQueen][SuitCol(s)]));
    if (k > 0) add(MarriageOf(s), kPlainMarriage[k]);
  }

  // A trump run uses up one trump king and queen; only those left over can marry.
  int t = SuitCol(trump);
  int runs = Times(std::min({count[kAce][t], count[kTen][t], count[kKing][t], count[kQueen][t], count[kJack][t]}));
  if (runs > 0) {
    add(Category::Trump, kTrumpRun[runs]);
    d.trumpRun = true;
  }
  // With three trump kings, two trump queens and one run, min(3, 2) - 1 leaves one marriage: 40 on
  // top of the run's 150. The difference cannot go negative, as runs never exceed either count.
  int marriages = Times(std::min(count[kKing][t], count[kQueen][t]) - runs);
  if (marriages > 0) add(MarriageOf(trump), kTrumpMarriage[marriages]);

  return d;
}

}  // namespace

Declared Declared_Count(std::span<const Card> hand, Suit trump) {
  CountTable count = {};
  CountCards(hand, count);
  return CountUnder(count, trump);
}

std::array<Declared, 4> Declared_CountEachTrump(std::span<const Card> hand) {
  CountTable count = {};
  CountCards(hand, count);
  std::array<Declared, 4> out;
  // CountUnder only reads the table, so the four counts do not affect one another.
  for (Suit s : kSuitsInDeckOrder) out[size_t(s)] = CountUnder(count, s);
  return out;
}

std::string_view Declared_Badge(Category category, int points, Suit trump) {
  static constexpr std::string_view kBadges[] = {"", "*1", "*2", "*3", "*4"};
  if (points == 0) return {};
  const PointsByK& row = PointsOf(category, trump);
  // Points rise strictly along each row, so at most one k matches. For the Hearts marriage, 40
  // points read as "*1" when Hearts is trump and as "*2" otherwise.
  for (int k = 1; k <= kMaxTimes; ++k)
    if (row[k] == points) return kBadges[k];
  return {};
}

std::string_view Category_Name(Category category) {
  switch (category) {
    case Category::As: return "as";
    case Category::King: return "king";
    case Category::Quin: return "quin";
    case Category::Jack: return "jack";
    case Category::HeartsMary: return "heartsMary";
    case Category::SpadesMary: return "spadesMary";
    case Category::DiamondsMary: return "diamondsMary";
    case Category::ClubsMary: return "clubsMary";
    case Category::Trump: return "trump";
    case Category::Finik: return "finik";
  }
  return {};
}

}  // namespace fs
