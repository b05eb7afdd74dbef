#include "table/collect_the_papers.h"

#include "common/game_observer.h"
#include "common/saturating.h"
#include "platform/phone.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/prompt_panels.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "table/rules/trick.h"

namespace fs {
namespace {

uint32_t DealGroup() { return StartTheGame::startTheGame ? StartTheGame::startTheGame->DealGroup() : 0; }

}  // namespace

eng::Seq CollectThePapers::CollectIt(float t) {
  co_await eng::Wait(t);
  PlayManager* pm = PlayManager::playManager;
  if (!pm || pm->playOrderList.empty()) co_return;
  Suit trump = TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Hearts;
  int index = Trick_WinnerIndex(pm->playOrderList, trump);
  const PlayOrderList& won = pm->playOrderList[size_t(index)];
  tag1 = won.tag;
  name1 = won.name;
  winner = won.player;
  pm->playOrderList.clear();
  z = 0;
  PlateLight::LightOnly(0);

  CardManager& cm = Required(CardManager::cardManager);
  go = {};
  for (eng::ObjectId card : cm.TableCardLst) {
    Card c = cm.CardOf(card);
    if (c.suit == tag1 && c.value == name1) {
      go = card;
      break;
    }
  }
  eng::World& w = world();
  eng::Tweens& tw = Game_Tweens();
  uint32_t group = DealGroup();
  eng::Vec3 at = w.Position(go);
  eng::TweenId s = tw.NewSequence();
  tw.Append(s, tw.Move(go, {0, 4, at.z - 0.5f}, 0.4f));
  tw.Join(s, tw.Scale(go, {0.22f, 0.2f, 1}, 0.4f));
  tw.OnComplete(s, [this, group] { CollectPart5(group); });
}

void CollectThePapers::CollectPart5(uint32_t group) {
  if (group != DealGroup()) return;  // the deal was abandoned while the card rose
  if (auto* audio = AudioControl::audioControl) audio->PlayPaper1();
  eng::Tweens& tw = Game_Tweens();
  tw.Scale(go, {0.2f, 0.18f, 1}, 0.1f);
  CardManager& cm = Required(CardManager::cardManager);
  for (eng::ObjectId card : cm.TableCardLst) {
    float rnd = 0;
    switch (winner) {
      case 1: rnd = Game_Rng().RangeF(80, 100); break;
      case 3: rnd = Game_Rng().RangeF(-100, -80); break;
      default: rnd = Game_Rng().RangeF(-10, 10); break;
    }
    eng::TweenId s = tw.NewSequence();
    tw.Append(s, tw.Move(card, {0, 4, 0}, 0.2f));
    tw.Join(s, tw.Rotate(card, {0, 0, rnd}, 0.2f));
  }
  Game_Sequences().Start(CollectIt1(0.2f), object(), group);
}

eng::Seq CollectThePapers::CollectIt1(float t) {
  co_await eng::Wait(t);
  eng::ObjectId pile;
  float fx = 0, fy = 0;
  switch (winner) {
    case 1: pile = player1Pos, fx = -180; break;
    case 2: pile = player2Pos, fy = -180; break;
    case 3: pile = player3Pos, fx = 180; break;
    default: pile = player4Pos, fy = 180; break;
  }
  eng::World& w = world();
  eng::Tweens& tw = Game_Tweens();
  eng::Vec3 to = w.Position(pile);
  for (eng::ObjectId card : Required(CardManager::cardManager).TableCardLst) {
    eng::TweenId s = tw.NewSequence();
    tw.Append(s, tw.Rotate(card, {fx, fy, w.LocalRotation(card).z}, 0.4f));
    tw.Append(s, tw.Move(card, to, 0.3f));
    tw.Append(s, tw.Scale(card, {0, 0, 0}, 0.2f));
  }
  Game_Sequences().Start(CollectIt2(), object(), DealGroup());
}

eng::Seq CollectThePapers::CollectIt2() {
  co_await eng::Wait(0.5f);
  CardManager& cm = Required(CardManager::cardManager);
  cnt = 0;
  for (eng::ObjectId card : cm.TableCardLst) {
    cnt += cm.CardOf(card).value;
    collectLst.push_back(card);
  }
  cm.TableCardLst.clear();
  if (auto* bm = BidManager::bidManager) bm->SetTaken(winner, cnt);
  if (GameObserver* o = Game_Observer()) o->OnTrick(winner, cnt);
  if (collectLst.size() >= size_t(kDeckSize)) {
    Finish();
    co_return;
  }
  if (winner == 1) RunPromptSchedule();
  PlateLight::LightOnly(winner);
  if (auto* game = StartTheGame::startTheGame) game->order = winner;
}

bool CollectThePapers::PromptDue(std::string_view key, int32_t step, int& firedInMatch) {
  const int32_t games = Prefs_GetInt(keys::kGameCount);
  if (Prefs_GetInt(key) != games) return false;
  // A count held at the top of the range cannot move on; it then comes once a match, not at every
  // trick.
  const int match = StartTheGame::startTheGame ? StartTheGame::startTheGame->MatchesStarted() : 0;
  if (firedInMatch == match) return false;
  firedInMatch = match;
  Prefs_SetInt(key, Sat_Add(games, step));
  return true;
}

void CollectThePapers::RunPromptSchedule() {
  // Each check reads the match count afresh and moves its own count on before the platform test,
  // so off Android the schedule advances without showing anything.
  if (PromptDue(keys::kShowRatePanel, 2, rateFiredIn_)) {
    if (eng::Platform_IsAndroid()) Game_Sequences().Start(enumerator(), object());
  }
  if (PromptDue(keys::kShowSharePanel, 4, shareFiredIn_)) {
    if (eng::Platform_IsAndroid()) Required(GiveUsRatePanel::giveUsRatePanel).OpenIt();
  }
  if (PromptDue(keys::kShowOtherPanel, 6, otherFiredIn_)) {
    if (IsPackageInstalled()) Required(OtherOurGamesPanel::otherOurGamesPanel).OpenIt();
  }
}

eng::Seq CollectThePapers::enumerator() {
  co_await eng::Wait(0.1f);
  // A failing review service only means no review dialog.
  std::unique_ptr<eng::StoreReview> review = eng::Phone_Current().NewReviewManager();
  std::shared_ptr<const eng::PhoneOperation> request = review->RequestReviewFlow();
  // The conditions capture by reference: the locals live in the sequence's frame. A condition
  // that owned a copy of the shared pointer was released once too often inside the await by this
  // compiler (the sanitizer build found the operation freed while its owners still held it).
  co_await eng::WaitUntil([&request] { return request->done; });
  if (!request->error.empty()) co_return;
  std::shared_ptr<const eng::PhoneOperation> launch = review->LaunchReviewFlow(request->ticket);
  co_await eng::WaitUntil([&launch] { return launch->done; });  // its outcome is not used
}

bool CollectThePapers::IsPackageInstalled() {
  if (!eng::Platform_IsAndroid()) return false;
  otherCnt = 0;
  const auto& packages = Prompt_Settings().otherGamePackages;
  for (const std::string& name : eng::Phone_Current().InstalledApplications(eng::kPhoneGetMetaData))
    for (const std::string& entry : packages)
      if (entry == name) ++otherCnt;
  return otherCnt != kSiblingCount;
}

void CollectThePapers::Finish() {
  GameObserver* o = Game_Observer();
  if (auto* bm = BidManager::bidManager; o && bm)
    o->OnDealEnd({bm->p1Taken, bm->p2Taken, bm->p3Taken, bm->p4Taken}, winner);
  PlayManager* pm = PlayManager::playManager;
  if (pm) pm->RemainingNumber(winner);
  if (auto* game = StartTheGame::startTheGame) game->gameState = false;
  if (pm) pm->winningPlayer();
  if (auto* finish = FinishTheGame::finishTheGame) finish->WriteResult();
  if (auto* result = FinishPanel::finishPanel) result->OpenIt();
  Game_Sequences().Start(FinishEnum(), object(), DealGroup());
}

eng::Seq CollectThePapers::FinishEnum() {
  co_await eng::Wait(0.3f);
  PlayManager* pm = PlayManager::playManager;
  if (auto* finish = FinishTheGame::finishTheGame; finish && pm && pm->isFinish()) finish->FinishIt();
}

}  // namespace fs
