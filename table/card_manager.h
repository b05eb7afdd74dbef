// The 80 card objects and every list that holds them, and the per-deal reset that returns all
// cards face down to the deck spot.
//
// Cards are never created or destroyed during play: a deal only moves them between lists and
// changes where they lie. A card object's tag is its suit and its name its value as text; the
// table also keeps each object's card id (its index in the standard deck) for fast lookups.
#pragma once

#include <array>
#include <vector>

#include "common/card.h"
#include "engine/app.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

using CardList = std::vector<eng::ObjectId>;

inline constexpr eng::Vec3 kCardRestScale{0.2f, 0.18f, 1.0f};
inline constexpr eng::Vec3 kCardBackUp{0, 180, 0};
// The card mesh before scale, in world units: at the rest scale a card is 1.0 x 1.3.
inline constexpr float kCardMeshWidth = 5.0f;
inline constexpr float kCardMeshHeight = 7.2f;

class CardManager : public eng::Component {
 public:
  static inline CardManager* cardManager = nullptr;
  SelfReference<&cardManager> self_{this};

  eng::ObjectId wpStones;  // the deck spot
  CardList CardLst;        // the draw pile; index 0 is the top
  CardList ClubsLst, SpadesLst, DiamondsLst, HeartsLst;
  CardList ClubsLst1, SpadesLst1, DiamondsLst1, HeartsLst1;
  CardList player1Lst;
  CardList player1TopLst, player1MiddleLst, player1BottomLst;
  CardList player2Lst, player3Lst, player4Lst;
  CardList TableCardLst;

  // Creates the 80 card objects in deck order and fills the four suit lists.
  void CreateDeck(eng::World& world);

  // The card id (index in the standard deck) of a card object; -1 for anything else.
  int CardId(eng::ObjectId card) const;
  Card CardOf(eng::ObjectId card) const;
  eng::ObjectId CardObject(int cardId) const { return byId_[size_t(cardId)]; }
  const std::array<eng::ObjectId, kDeckSize>& AllCards() const { return byId_; }
  bool IsCard(eng::ObjectId id) const { return CardId(id) >= 0; }

  CardList& SuitList(Suit s);
  CardList& SortList(Suit s);
  CardList& Hand(int seat);  // seat 1 gives player1Lst

  std::vector<Card> Cards(const CardList& list) const;

 private:
  std::array<eng::ObjectId, kDeckSize> byId_{};
  std::vector<int> idByIndex_;  // object index -> card id, -1 when not a card
};

class CardManagerReset : public eng::Component {
 public:
  static inline CardManagerReset* cardManagerReset = nullptr;
  SelfReference<&cardManagerReset> self_{this};

  float x = 0, y = 0, z = 0;  // the deck spot, read again at every reset

  // Every card back at the deck spot, back up, at rest scale; every list of the table emptied.
  void ResetIt();
};

}  // namespace fs
