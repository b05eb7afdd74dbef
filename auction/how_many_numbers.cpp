/*
 * Ties the cards on the table to the counting and planning rules: a seat's hand is gathered from
 * the card manager and counted under one trump, and the result goes to the panel texts and the
 * per-seat fields. Planning a computer seat runs that count for four suits, then stores the seat's
 * trump and ceiling and reports them to the game observer if there is one.
 */
#include "auction/how_many_numbers.h"

#include <string>

#include "auction/rules/combinations.h"
#include "auction/rules/computer_bid.h"
#include "auction/show_hand.h"
#include "common/game_observer.h"
#include "table/card_manager.h"

namespace fs {

// Returns a reference so that WhatIsMyTrump can assign through it; a seat other than 2 or 3 lands
// on seat 4's field.
int& HowManyNumbers::TakesCnt(int seat) {
  switch (seat) {
    case 2: return p2TakesCnt;
    case 3: return p3TakesCnt;
    default: return p4TakesCnt;
  }
}

int& HowManyNumbers::TrumpCode(int seat) {
  switch (seat) {
    case 2: return p2Trump;
    case 3: return p3Trump;
    default: return p4Trump;
  }
}

std::vector<Card> HowManyNumbers::SeatHand(int seat) {
  CardManager* cm = CardManager::cardManager;
  if (!cm) return {};
  if (seat != 1) return cm->Cards(cm->Hand(seat));
  // From the layout on the human's hand is the three rows; the hand list stays empty.
  std::vector<Card> hand;
  for (const CardList* row : {&cm->player1TopLst, &cm->player1MiddleLst, &cm->player1BottomLst})
    for (eng::ObjectId o : *row) hand.push_back(cm->CardOf(o));
  return hand;
}

int HowManyNumbers::CountIt(std::span<const Card> hand, Suit trump, int seat) {
  Declared d = Declared_Count(hand, trump);
  // Without a panel, or for a seat outside 1..4, the texts are skipped but the total is still
  // returned.
  if (ShowHandManager* sh = ShowHandManager::showHandManager; sh && seat >= 1 && seat <= 4)
    for (int c = 0; c < kCategoryCount; ++c)
      if (d.points[size_t(c)] != 0) sh->Text(seat, Category(c)) = std::to_string(d.points[size_t(c)]);
  // A count without a run leaves an earlier mark standing; WhatIsMyTrump resets the flags before
  // its own counts.
  if (d.trumpRun) {
    switch (seat) {
      case 2: p2150 = true, p2T = trump; break;
      case 3: p3150 = true, p3T = trump; break;
      case 4: p4150 = true, p4T = trump; break;
      default: break;
    }
  }
  return d.total;
}

int HowManyNumbers::CountIt(int seat, Suit trump) {
  std::vector<Card> hand = SeatHand(seat);
  return CountIt(hand, trump, seat);
}

void HowManyNumbers::WhatIsMyTrump(int p) {
  if (p < 2 || p > 4) return;
  p2150 = p3150 = p4150 = false;
  std::vector<Card> hand = SeatHand(p);
  // The four counts write the seat's texts (cleared again once trump is named) and its run flag.
  for (Suit s : {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs}) CountIt(hand, s, p);
  ComputerPlan plan = Computer_Plan(hand);
  TrumpCode(p) = plan.trumpCode;
  TakesCnt(p) = plan.ceiling;
  if (GameObserver* o = Game_Observer()) o->OnComputerPlan(p, plan.trumpCode, plan.ceiling);
}

}  // namespace fs
