/*
 * Creates the card objects once, maps between objects and card ids, and clears the table for a new
 * deal. The deck's ids are the link: byId_ leads from id to object, idByIndex_ back again, and the
 * suit and value come from the standard deck. The reset empties the lists that a deal fills, but
 * reaches the cards through the suit lists, which keep their contents.
 */
#include "table/card_manager.h"

#include <string>

#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/shell_components.h"
#include "table/collect_the_papers.h"

namespace fs {

// Call it once per CardManager: the suit lists are appended to, so a second call would leave the
// old cards in them beside the new.
void CardManager::CreateDeck(eng::World& world) {
  const auto& deck = Deck_Standard();
  for (int id = 0; id < kDeckSize; ++id) {
    Card c = deck[size_t(id)];
    eng::ObjectId o = world.Create(std::to_string(int(c.value)), Suit_Tag(c.suit));
    world.SetCollider(o, eng::RectCollider{kCardMeshWidth, kCardMeshHeight});
    world.SetLocalScale(o, kCardRestScale);
    world.SetLocalRotation(o, kCardBackUp);
    byId_[size_t(id)] = o;
    // Other objects take indices too, so the table grows with gaps of -1: if the first card had
    // index 12, entries 0 to 11 would be -1.
    if (idByIndex_.size() <= o.index) idByIndex_.resize(o.index + 1, -1);
    idByIndex_[o.index] = id;
    SuitList(c.suit).push_back(o);
  }
}

int CardManager::CardId(eng::ObjectId card) const {
  if (card.index >= idByIndex_.size()) return -1;
  int id = idByIndex_[card.index];
  // Sharing an index is not enough; the id must equal the stored card object, or it counts as no
  // card.
  if (id < 0 || byId_[size_t(id)] != card) return -1;
  return id;
}

// Anything that is not a card gives a default Card, which the result alone does not reveal; test
// with IsCard first where that matters.
Card CardManager::CardOf(eng::ObjectId card) const {
  int id = CardId(card);
  return id < 0 ? Card{} : Deck_Standard()[size_t(id)];
}

CardList& CardManager::SuitList(Suit s) {
  switch (s) {
    case Suit::Clubs: return ClubsLst;
    case Suit::Spades: return SpadesLst;
    case Suit::Diamonds: return DiamondsLst;
    case Suit::Hearts: return HeartsLst;
  }
  // Reached only by a value outside the four suits.
  return ClubsLst;
}

// A second set of suit lists, separate from SuitList's; CreateDeck leaves these empty.
CardList& CardManager::SortList(Suit s) {
  switch (s) {
    case Suit::Clubs: return ClubsLst1;
    case Suit::Spades: return SpadesLst1;
    case Suit::Diamonds: return DiamondsLst1;
    case Suit::Hearts: return HeartsLst1;
  }
  return ClubsLst1;
}

// Returns the list itself, so changes through it change the hand. Any seat other than 2, 3 or 4
// gives seat 1's.
CardList& CardManager::Hand(int seat) {
  switch (seat) {
    case 2: return player2Lst;
    case 3: return player3Lst;
    case 4: return player4Lst;
    default: return player1Lst;
  }
}

std::vector<Card> CardManager::Cards(const CardList& list) const {
  std::vector<Card> out;
  out.reserve(list.size());
  for (eng::ObjectId o : list) out.push_back(CardOf(o));
  return out;
}

// Run this before CardManagerStart::StartIt. Parts other than CardManager are optional and skipped
// when absent.
void CardManagerReset::ResetIt() {
  CardManager& cm = Required(CardManager::cardManager);
  if (auto* tender = TenderManager::tenderManager) tender->ReSetTender();
  SetPanel::Close();
  // The four suit lists are left out on purpose: the last loop needs them to find the cards.
  for (CardList* l : {&cm.CardLst, &cm.player1Lst, &cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst,
                      &cm.player2Lst, &cm.player3Lst, &cm.player4Lst, &cm.TableCardLst})
    l->clear();
  if (auto* cp = CollectThePapers::collectThePapers) cp->ResetCount();
  // A deal abandoned in the middle of a trick must not leave the next deal's cards landing
  // nearer the camera (below -1 a card would count as slammed).
  CollectThePapers::z = 0;
  if (auto* pm = PlayManager::playManager) pm->playOrderList.clear();
  if (BidManager* bm = BidManager::bidManager) {
    bm->ResetIt();
    bm->p1Taken = bm->p2Taken = bm->p3Taken = bm->p4Taken = 0;
  }
  eng::World& w = world();
  if (auto* finish = FinishTheGame::finishTheGame) w.SetActive(finish->player0Bg, false);
  eng::Vec3 spot = w.Position(cm.wpStones);
  x = spot.x;
  y = spot.y;
  z = spot.z;
  // Each card was put in exactly one suit list, so this visits all 80 once, wherever the last deal
  // left them. Restoring the scale also brings back the computer cards that SetIt shrank to 0.
  for (CardList* suit : {&cm.ClubsLst, &cm.SpadesLst, &cm.DiamondsLst, &cm.HeartsLst})
    for (eng::ObjectId card : *suit) {
      w.SetLocalRotation(card, kCardBackUp);
      w.SetPosition(card, {x, y, z});
      w.SetLocalScale(card, kCardRestScale);
    }
}

}  // namespace fs
