/*
 * Turns a dealt set of card ids into the four hands of card objects and puts the computer hands
 * out of sight. StartIt fills the hands, reports them to the observer and hands over to
 * DistributeCards::SetIt, which places seats 2 to 4 and then signals Player1.
 */
#include "table/card_deal.h"

#include "common/game_observer.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/start_the_game.h"
#include "table/card_manager.h"
#include "table/player1.h"

namespace fs {

void CardManagerStart::StartIt() {
  CardManager& cm = Required(CardManager::cardManager);
  Deal_Build(Prefs_GetInt(keys::kGameMode), Game_Rng(), hands_);
  // The rules deal in card ids; the draw pile is empty again once the hands are full.
  cm.CardLst.clear();
  for (int seat = 1; seat <= 4; ++seat) {
    CardList& hand = cm.Hand(seat);
    hand.clear();
    for (int id : hands_.hands[size_t(seat - 1)]) hand.push_back(cm.CardObject(id));
  }
  // Told once the hands are full but before any card is moved; the dealer is reported as 0 when
  // there is no StartTheGame.
  if (GameObserver* o = Game_Observer()) {
    std::array<std::vector<Card>, 4> cards;
    for (int seat = 1; seat <= 4; ++seat) cards[size_t(seat - 1)] = cm.Cards(cm.Hand(seat));
    int dealer = StartTheGame::startTheGame ? StartTheGame::startTheGame->distributor : 0;
    o->OnDeal(dealer, Prefs_GetInt(keys::kGameMode), cards);
  }
  if (auto* dist = DistributeCards::distributeCards) dist->SetIt();
}

void DistributeCards::SetIt() {
  CardManager& cm = Required(CardManager::cardManager);
  eng::World& w = world();
  eng::ObjectId anchors[3] = {player2Pos, player3Pos, player4Pos};
  for (int i = 0; i < 20; ++i)
    for (int s = 0; s < 3; ++s) {
      CardList& hand = cm.Hand(s + 2);
      // Hands are walked card by card across the seats; one shorter than 20 is simply skipped past
      // its end.
      if (size_t(i) >= hand.size()) continue;
      eng::ObjectId card = hand[size_t(i)];
      eng::Vec3 a = w.Position(anchors[s]);
      w.SetPosition(card, {a.x, a.y, 0});
      w.SetLocalRotation(card, {0, 0, 0});
      // At scale 0 CardsView leaves the card out; SeatsView draws the fan of backs from the hand's
      // size instead.
      w.SetLocalScale(card, {0, 0, 0});
    }
  // Set last, when all four hands are filled and the computer cards are in place.
  if (auto* p1 = Player1::player1) p1->order = true;
}

}  // namespace fs
