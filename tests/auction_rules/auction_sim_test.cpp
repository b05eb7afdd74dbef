// The rules-level auction: who declares at what, under which trump, from given hands and a
// random source.
#include <gtest/gtest.h>

#include <vector>

#include "auction/rules/auction_sim.h"
#include "auction/rules/combinations.h"
#include "auction/rules/computer_bid.h"
#include "table/rules/deal.h"

namespace fs {
namespace {

// A hand that declares nothing under any trump: tens and one suit's jacks and aces.
std::vector<Card> Weak() {
  std::vector<Card> h;
  for (Suit s : kSuitsInDeckOrder)
    for (int i = 0; i < 4; ++i) h.push_back({s, 10});
  for (int i = 0; i < 4; ++i) h.push_back({Suit::Clubs, 2});
  return h;
}

// Two aces of every suit (1000 under any trump) and tens: a ceiling of 1050.
std::vector<Card> Aces() {
  std::vector<Card> h;
  for (Suit s : kSuitsInDeckOrder)
    for (int i = 0; i < 2; ++i) h.push_back({s, 11});
  for (Suit s : kSuitsInDeckOrder)
    for (int i = 0; i < 3; ++i) h.push_back({s, 10});
  return h;
}

// A king and a queen of every suit and a second Spades pair, with tens: best under Spades, 280
// (kings set 80, queens set 60, three plain marriages 60, two trump marriages 80).
std::vector<Card> Middling() {
  std::vector<Card> h;
  for (Suit s : kSuitsInDeckOrder) h.push_back({s, 4}), h.push_back({s, 3});
  h.push_back({Suit::Spades, 4});
  h.push_back({Suit::Spades, 3});
  for (int i = 0; h.size() < 20; ++i) h.push_back({kSuitsInDeckOrder[size_t(i % 4)], 10});
  return h;
}

std::array<std::span<const Card>, 4> Spans(const std::array<std::vector<Card>, 4>& hands) {
  return {hands[0], hands[1], hands[2], hands[3]};
}

struct Case {
  const char* name;
  std::array<int, 4> kind;  // 0 weak, 1 aces, 2 middling, by seat
  int dealer;
  int declarer;
  bool contractIsOpening;
};

TEST(AuctionSim, GivenKnownHands_ThenTheDeclarerIsTheLastRaiserOrTheDealerAt280) {
  const Case cases[] = {
      {"nobody raises, dealer 4", {0, 0, 0, 0}, 4, 4, true},
      {"nobody raises, dealer 1", {0, 0, 0, 0}, 1, 1, true},
      {"only seat 3 can raise", {0, 0, 1, 0}, 4, 3, false},
      {"the first bidder raises, the others pass", {0, 1, 0, 0}, 1, 2, false},
      {"a strong dealer is never asked when the others pass", {1, 0, 0, 0}, 1, 1, true},
      {"the strong hand outbids the middling one", {2, 0, 1, 0}, 4, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::vector<Card>, 4> hands;
    for (size_t s = 0; s < 4; ++s) hands[s] = c.kind[s] == 0 ? Weak() : c.kind[s] == 1 ? Aces() : Middling();
    Rng rng(5);
    AuctionOutcome out = Auction_Simulate(Spans(hands), c.dealer, rng);
    EXPECT_EQ(out.declarer, c.declarer);
    if (c.contractIsOpening) {
      EXPECT_EQ(out.contract, 280);
      EXPECT_EQ(out.raises, 0);
    } else {
      EXPECT_GT(out.contract, 290);
      EXPECT_LE(out.contract, out.plans[size_t(c.declarer - 1)].ceiling);
    }
    EXPECT_EQ(Suit_TrumpCode(out.trump), out.plans[size_t(out.declarer - 1)].trumpCode);
    for (size_t s = 0; s < 4; ++s) EXPECT_EQ(out.declared[s], Declared_Count(hands[s], out.trump).total);
  }
}

TEST(AuctionSim, GivenOnlyAMiddlingHand_ThenItBidsExactlyItsCeilingWithin50OfTheFinalOffer) {
  std::array<std::vector<Card>, 4> hands{Weak(), Middling(), Weak(), Weak()};
  ComputerPlan plan = Computer_Plan(hands[1]);
  ASSERT_EQ(plan.ceiling, 330);  // 280 under Spades, plus 50
  ASSERT_EQ(plan.trumpCode, 2);
  Rng rng(1);
  AuctionOutcome out = Auction_Simulate(Spans(hands), 1, rng);
  EXPECT_EQ(out.declarer, 2);
  EXPECT_EQ(out.contract, 330);
  EXPECT_EQ(out.trump, Suit::Spades);
  EXPECT_EQ(out.raises, 1);
}

TEST(AuctionSim, GivenManyDealtHands_ThenEveryAuctionKeepsTheTablesRules) {
  Rng deals(77);
  DealHands dealt;
  int raised = 0;
  for (int deal = 0; deal < 2000; ++deal) {
    Deal_Build(1 + deal % 3, deals, dealt);
    std::array<std::vector<Card>, 4> hands;
    for (size_t s = 0; s < 4; ++s)
      for (int id : dealt.hands[s]) hands[s].push_back(Deck_Standard()[size_t(id)]);
    int dealer = deal % 4 + 1;
    Rng a{uint64_t(deal)}, b{uint64_t(deal)};
    AuctionOutcome out = Auction_Simulate(Spans(hands), dealer, a);
    AuctionOutcome again = Auction_Simulate(Spans(hands), dealer, b);
    ASSERT_EQ(out.declarer, again.declarer) << "deal " << deal;
    ASSERT_EQ(out.contract, again.contract) << "deal " << deal;
    if (out.raises == 0) {
      EXPECT_EQ(out.declarer, dealer);
      EXPECT_EQ(out.contract, 280);
    } else {
      ++raised;
      EXPECT_GT(out.contract, 290);
      EXPECT_LE(out.contract, out.plans[size_t(out.declarer - 1)].ceiling) << "deal " << deal;
      EXPECT_EQ(out.contract % 10, 0);
    }
    // No seat with a ceiling above the contract was left out: it would have raised again.
    for (int s = 1; s <= 4; ++s)
      if (s != out.declarer) {
        EXPECT_LE(out.plans[size_t(s - 1)].ceiling, std::max(out.contract, 290)) << deal;
      }
  }
  EXPECT_GT(raised, 100);
}

}  // namespace
}  // namespace fs
