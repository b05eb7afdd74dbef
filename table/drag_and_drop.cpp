#include "table/drag_and_drop.h"

#include <algorithm>
#include <vector>

#include "common/game_observer.h"
#include "engine/card_art.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "table/card_manager.h"
#include "table/collect_the_papers.h"
#include "table/player1.h"
#include "table/rules/legality.h"
#include "table/rules/trick.h"

namespace fs {
namespace {

constexpr float kLift = 0.5f;          // a picked card rises this much and comes this much nearer
constexpr float kLiftSeconds = 0.2f;
constexpr float kBackSeconds = 0.2f;
constexpr float kReleaseLine = 0.5f;   // drag mode: released above this world y, the card is tested
constexpr float kLandLow = 2.8f, kLandHigh = 3.3f;  // landing height range
constexpr float kThrowSeconds = 0.2f;
constexpr float kTiltSeconds = 0.2f;
constexpr float kSlamDepth = -4.0f;    // a slam flies up to here, toward the camera
constexpr float kSlamSeconds = 0.5f;
constexpr float kSlamLandedBelow = -1.0f;  // a card landing nearer than this is a slam still in the air
constexpr float kDropSeconds = 0.1f;
constexpr float kCommitAfterDrop = 0.2f;

uint32_t DealGroup() { return StartTheGame::startTheGame ? StartTheGame::startTheGame->DealGroup() : 0; }

Suit Trump() { return TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Hearts; }

void PlayCardSound() {
  if (auto* audio = AudioControl::audioControl) audio->PlayPaper();
}

// The human's hand: the three rows, in row order.
std::vector<Card> HandCards(const CardManager& cm) {
  std::vector<Card> hand;
  for (const CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    for (eng::ObjectId o : *row) hand.push_back(cm.CardOf(o));
  return hand;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The per-frame gate

void DragAndDrop::Update() {
  float dt = Game_App().clock().deltaTime;
  if (dustPs.HasLiveParticles() && dt > 0) {
    dustPs.Update(dt);
    eng::Redraw_Request();
  }

  StartTheGame* game = StartTheGame::startTheGame;
  if (!game) return;
  if (game->DealGroup() != seenGroup_) {
    seenGroup_ = game->DealGroup();
    DropAbandonedPick();
  }
  if (!game->gameState || game->order != 1 || SetPanel::openPnl) return;

  const eng::TouchInput& input = Game_App().input();
  if (input.TouchCount() != 1) return;
  touch = input.GetTouch();
  pos = {touch.position.x, touch.position.y, 0};

  int mode = SetToTthrowPaper::setToTthrowPaper ? SetToTthrowPaper::setToTthrowPaper->GetIt() : 0;
  if (mode == 1) {
    if (touch.phase == eng::PointerPhase::Began) TouchIt();
    return;
  }
  if (touch.phase == eng::PointerPhase::Began) KeepIt();
  if (dragging && touch.phase == eng::PointerPhase::Moved) DragIt();
  if (dragging && (touch.phase == eng::PointerPhase::Ended || touch.phase == eng::PointerPhase::Canceled))
    LeaveIt();
}

void DragAndDrop::DropAbandonedPick() {
  // The deal's reset has put every card back and killed the tweens whose completions would
  // have cleared these.
  b = false;
  dragBusy = false;
  dragging = false;
  toDrag = {};
  inFlight_ = {};
}

void DragAndDrop::Draw(eng::DrawContext& dc) const {
  if (dustPs.HasLiveParticles()) dustPs.Draw(dc.video, dc.camera, dc.art.softDot);
}

// ---------------------------------------------------------------------------------------------
// Picking

bool DragAndDrop::InHand(eng::ObjectId card) const {
  const CardManager& cm = Required(CardManager::cardManager);
  for (const CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    if (std::find(row->begin(), row->end(), card) != row->end()) return true;
  return false;
}

eng::ObjectId DragAndDrop::PickCard() const {
  eng::Ray ray = Game_App().camera().ScreenRay({pos.x, pos.y});
  eng::ObjectId hit = world().Raycast(ray);
  if (hit.IsNull() || !Suit_FromTag(world().Tag(hit))) return {};
  // Cards of the trick and the computer hands carry the same tags: only the rows are the hand.
  if (!InHand(hit)) return {};
  return hit;
}

void DragAndDrop::TouchIt() {
  if (Busy()) return;
  eng::ObjectId card = PickCard();
  if (card.IsNull()) return;
  b = true;
  PlayCardSound();
  touchGo = card;
  eng::Vec3 at = world().Position(card);
  touchGoX = at.x, touchGoY = at.y, touchGoZ = at.z;
  eng::Tweens& tw = Game_Tweens();
  eng::TweenId lift = tw.Move(card, {at.x, at.y + kLift, at.z - kLift}, kLiftSeconds);
  uint32_t group = DealGroup();
  tw.OnComplete(lift, [this, group] {
    if (group == DealGroup()) ThrowPaper(false);
  });
}

void DragAndDrop::KeepIt() {
  // A released card still returning or on its way to the table holds every new pick off.
  if (Busy() || dragging) return;
  eng::ObjectId card = PickCard();
  if (card.IsNull()) return;
  dragBusy = true;
  PlayCardSound();
  touchGo = card;
  eng::World& w = world();
  eng::Vec3 at = w.Position(card);
  touchGoX = at.x, touchGoY = at.y, touchGoZ = at.z;
  eng::Vec3 lifted{at.x, at.y + kLift, at.z - kLift};
  w.SetPosition(card, lifted);
  toDrag = card;
  const eng::Camera& cam = Game_App().camera();
  dist = lifted.z - cam.position.z;
  eng::Vec3 under = cam.ScreenToWorld({pos.x, pos.y}, dist);
  offset = lifted - under;
  dragging = true;
}

void DragAndDrop::DragIt() {
  eng::Vec3 under = Game_App().camera().ScreenToWorld({pos.x, pos.y}, dist);
  world().SetPosition(toDrag, under + offset);
}

void DragAndDrop::LeaveIt() {
  dragging = false;
  if (touchGo.IsNull()) return;
  if (world().Position(touchGo).y > kReleaseLine)
    ThrowPaper(true);
  else
    SendBack();
}

void DragAndDrop::SendBack() {
  eng::Vec3 home{touchGoX, touchGoY, touchGoZ};
  eng::ObjectId card = touchGo;
  eng::Tweens& tw = Game_Tweens();
  eng::TweenId back = tw.Move(card, home, kBackSeconds);
  uint32_t group = DealGroup();
  tw.OnComplete(back, [this, card, home, group] {
    if (group != DealGroup()) return;
    world().SetPosition(card, home);  // exactly where it was, whatever the easing's rounding
    SetB(false);
  });
}

void DragAndDrop::SetB(bool a) {
  if (!a) {
    b = false;
    dragBusy = false;
    return;
  }
  // The landing step.
  uint32_t group = DealGroup();
  eng::World& w = world();
  if (w.Position(touchGo).z < kSlamLandedBelow) {
    eng::Vec3 onTable{w.Position(WpDiscardedP1).x, rnd1, CollectThePapers::z};
    eng::TweenId drop = Game_Tweens().Move(touchGo, onTable, kDropSeconds);
    Game_Tweens().OnComplete(drop, [this, group] {
      if (group == DealGroup()) PlayDustPs();
    });
    Game_Sequences().Start(ThrowPaper3(kCommitAfterDrop), object(), group);
  } else {
    Game_Sequences().Start(ThrowPaper3(0), object(), group);
  }
}

// ---------------------------------------------------------------------------------------------
// The legality test

void DragAndDrop::ThrowPaper(bool dd) {
  const CardManager& cm = Required(CardManager::cardManager);
  std::vector<Card> hand = HandCards(cm);
  std::vector<Card> table = cm.Cards(cm.TableCardLst);
  if (Play_IsLegal(cm.CardOf(touchGo), hand, table, Trump()))
    ThrowPaper1(dd);
  else
    SendBack();
}

// ---------------------------------------------------------------------------------------------
// The throw

void DragAndDrop::ThrowPaper1(bool dd) {
  CardManager& cm = Required(CardManager::cardManager);
  for (CardList* row : {&cm.player1TopLst, &cm.player1MiddleLst, &cm.player1BottomLst})
    std::erase(*row, touchGo);
  inFlight_ = touchGo;
  rnd1 = Game_Rng().RangeF(kLandLow, kLandHigh);
  rnd2 = dd ? world().LocalRotation(touchGo).z : float(Game_Rng().Range(-20, 20));
  if (IsItTheBiggest())
    ThrowPaper2(kSlamDepth, kSlamSeconds);
  else
    ThrowPaper2(CollectThePapers::z, kThrowSeconds);
}

bool DragAndDrop::IsItTheBiggest() const {
  const CardManager& cm = Required(CardManager::cardManager);
  std::vector<Card> goneOrHeld = HandCards(cm);
  if (const CollectThePapers* cp = CollectThePapers::collectThePapers)
    for (eng::ObjectId o : cp->collectLst) goneOrHeld.push_back(cm.CardOf(o));
  std::vector<Card> table = cm.Cards(cm.TableCardLst);
  return Throw_IsSlam(cm.CardOf(touchGo), table, goneOrHeld, Trump());
}

void DragAndDrop::ThrowPaper2(float z, float t) {
  eng::World& w = world();
  eng::Tweens& tw = Game_Tweens();
  eng::TweenId s = tw.NewSequence();
  tw.Append(s, tw.Move(touchGo, {w.Position(WpDiscardedP1).x, rnd1, z}, t));
  tw.Join(s, tw.Rotate(touchGo, {0, 0, rnd2}, kTiltSeconds));
  uint32_t group = DealGroup();
  tw.OnComplete(s, [this, group] {
    if (group == DealGroup()) SetB(true);
  });
}

void DragAndDrop::PlayDustPs() {
  dustPs.position = world().Position(touchGo);
  dustPs.Play();
  eng::Redraw_Request();
  if (auto* audio = AudioControl::audioControl) audio->PlayKnock();
}

eng::Seq DragAndDrop::ThrowPaper3(float t) {
  co_await eng::Wait(t);
  CardManager& cm = Required(CardManager::cardManager);
  CollectThePapers::z -= 0.1f;
  Required(SetPos::setPos).SetIt(cm.player1Lst, false);
  cm.TableCardLst.push_back(touchGo);
  inFlight_ = {};
  Card c = cm.CardOf(touchGo);
  if (auto* pm = PlayManager::playManager) pm->SetPlayOrderList(1, c.suit, c.value);
  if (GameObserver* o = Game_Observer()) o->OnPlay(1, c);
  StartTheGame* game = StartTheGame::startTheGame;
  if (cm.TableCardLst.size() == 4) {
    if (game) game->order = 0;
    if (CollectThePapers* cp = CollectThePapers::collectThePapers)
      Game_Sequences().Start(cp->CollectIt(0.4f), object(), DealGroup());
  } else {
    if (game) game->order = 2;
    PlateLight::plateLit[0] = false;
    PlateLight::plateLit[1] = true;
    eng::Redraw_Request();
  }
  b = false;
  dragBusy = false;
}

// ---------------------------------------------------------------------------------------------
// The play mode

void SetToTthrowPaper::Start() { tt = Prefs_GetInt(keys::kToTthrowPaper); }

void SetToTthrowPaper::SetIt(int p) {
  Prefs_SetInt(keys::kToTthrowPaper, p);
  tt = p;
}

}  // namespace fs
