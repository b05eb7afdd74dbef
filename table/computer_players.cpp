#include "table/computer_players.h"

#include "auction/rules/card_choice.h"
#include "common/game_observer.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"

namespace fs {

void StartPlayer::SetGameSpeed() { delay = Prefs_GetString(keys::kGameSpeed) == "Fast" ? 0.5f : 1.0f; }

void ComputerSeat::Update() {
  StartTheGame* game = StartTheGame::startTheGame;
  if (!game || !game->gameState || game->order != def_.seat) return;
  game->order = 0;
  Game_Sequences().Start(enumerator(), object(), game->DealGroup());
}

eng::Seq ComputerSeat::enumerator() {
  bl = false;
  co_await eng::Wait(StartPlayer::startPlayer ? StartPlayer::startPlayer->delay : 1.0f);
  CardManager& cm = Required(CardManager::cardManager);
  CardList& hand = cm.Hand(def_.seat);
  if (!hand.empty()) {
    std::vector<Card> handCards = cm.Cards(hand);
    std::vector<Card> table = cm.Cards(cm.TableCardLst);
    Suit trump = TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Hearts;
    int pick = CardChoice_Find(handCards, table, trump);
    if (pick < 0 || size_t(pick) >= hand.size()) pick = 0;
    go = hand[size_t(pick)];
    eng::World& w = world();
    w.SetLocalScale(go, {0.2f, 0.18f, 1});
    rnd1 = Game_Rng().RangeF(def_.heightLo, def_.heightHi);
    rnd = Game_Rng().Range(-20, 20);
    eng::Tweens& tw = Game_Tweens();
    eng::TweenId s = tw.NewSequence();
    tw.Append(s, tw.Move(go, {w.Position(WpDiscarded).x, rnd1, CollectThePapers::z}, 0.2f));
    tw.Join(s, tw.Rotate(go, {0, 0, float(rnd)}, 0.2f));
    // The card joins the trick at once, without waiting for its flight.
    hand.erase(hand.begin() + pick);
    CollectThePapers::z -= 0.1f;
    cm.TableCardLst.push_back(go);
    Card c = cm.CardOf(go);
    if (auto* pm = PlayManager::playManager) pm->SetPlayOrderList(def_.seat, c.suit, c.value);
    if (GameObserver* o = Game_Observer()) o->OnPlay(def_.seat, c);
  }
  bl = true;
  StartTheGame* game = StartTheGame::startTheGame;
  Game_Sequences().Start(enumerator1(), object(), game ? game->DealGroup() : 0);
}

eng::Seq ComputerSeat::enumerator1() {
  co_await eng::WaitUntil([this] { return bl; });
  co_await eng::Wait(0.2f);
  CardManager& cm = Required(CardManager::cardManager);
  StartTheGame* game = StartTheGame::startTheGame;
  if (cm.TableCardLst.size() == 4) {
    if (CollectThePapers* cp = CollectThePapers::collectThePapers)
      Game_Sequences().Start(cp->CollectIt(0.4f), object(), game ? game->DealGroup() : 0);
  } else if (game) {
    int next = def_.seat == 4 ? 1 : def_.seat + 1;
    game->order = next;
    PlateLight::plateLit[size_t(def_.seat - 1)] = false;
    PlateLight::plateLit[size_t(next - 1)] = true;
    eng::Redraw_Request();
  }
}

}  // namespace fs
