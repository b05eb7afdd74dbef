#include "table/player1.h"

#include <cmath>

#include "common/game_observer.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/game_context.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "table/rules/hand_sort.h"

namespace fs {
namespace {

// The human's rows, in world units: row centre heights and depths (lower rows nearer the camera,
// so they overlap the row above), the spacing of neighbouring cards and the fan's tilt.
struct RowDef {
  float y;
  float z;
};
constexpr RowDef kTopRow{-0.15f, -0.10f};
constexpr RowDef kMiddleRow{-0.92f, -0.20f};
constexpr RowDef kBottomRow{-1.69f, -0.30f};
constexpr float kCardSpacing = 1.08f;
constexpr float kFanDegreesPerCard = -2.0f;  // the leftmost card leans left, the rightmost right
constexpr float kFanDropPerCard2 = 0.012f;   // the row's ends sit a little lower

void CreateRow(eng::World& w, std::vector<eng::ObjectId>* lists, int maxSize, RowDef row, const char* name) {
  for (int n = 1; n <= maxSize; ++n) {
    std::vector<eng::ObjectId>& list = lists[n - 1];
    for (int i = 0; i < n; ++i) {
      float k = float(i) - float(n - 1) * 0.5f;  // -3 .. 3 for a row of 7
      eng::ObjectId wp = w.Create(std::string(name) + std::to_string(n) + "_" + std::to_string(i));
      w.SetPosition(wp, {k * kCardSpacing, row.y - kFanDropPerCard2 * k * k, row.z - 0.01f * float(i)});
      w.SetLocalRotation(wp, {0, 0, k * kFanDegreesPerCard});
      list.push_back(wp);
    }
  }
}

}  // namespace

void WayPoints::CreateAll(eng::World& world) {
  CreateRow(world, wpTop.data(), 7, kTopRow, "wpTopList");
  CreateRow(world, wpMiddle.data(), 7, kMiddleRow, "wpMiddleList");
  CreateRow(world, wpBottom.data(), 6, kBottomRow, "wpBottomList");
}

void PutInOrder_SortHand(CardList& hand) {
  CardManager& cm = Required(CardManager::cardManager);
  std::vector<int> ids;
  ids.reserve(hand.size());
  for (eng::ObjectId o : hand) ids.push_back(cm.CardId(o));
  Hand_SortForRows(ids);
  hand.clear();
  for (int id : ids) hand.push_back(cm.CardObject(id));
}

void SetPos::SetIt(CardList& lst, bool p) {
  CardManager& cm = Required(CardManager::cardManager);
  if (p) {
    if (!lst.empty()) {
      size_t i = 0;
      for (int k = 0; k < 7 && i < lst.size(); ++k) cm.player1TopLst.push_back(lst[i++]);
      for (int k = 0; k < 7 && i < lst.size(); ++k) cm.player1MiddleLst.push_back(lst[i++]);
      for (int k = 0; k < 6 && i < lst.size(); ++k) cm.player1BottomLst.push_back(lst[i++]);
    }
    cm.player1Lst.clear();
    if (GameObserver* o = Game_Observer())
      o->OnRows(cm.Cards(cm.player1TopLst), cm.Cards(cm.player1MiddleLst), cm.Cards(cm.player1BottomLst));
  }
  WayPoints& wp = Required(WayPoints::wayPoints);
  LayOutRow(cm.player1TopLst, wp.wpTop.data(), 7);
  LayOutRow(cm.player1MiddleLst, wp.wpMiddle.data(), 7);
  LayOutRow(cm.player1BottomLst, wp.wpBottom.data(), 6);
}

void SetPos::LayOutRow(const CardList& row, const std::vector<eng::ObjectId>* lists, int maxSize) {
  int n = int(row.size());
  if (n < 1 || n > maxSize) return;
  const std::vector<eng::ObjectId>& points = lists[n - 1];
  eng::World& w = world();
  for (int i = 0; i < n; ++i) w.SetLocalRotation(row[size_t(i)], {0, 0, w.LocalRotation(points[size_t(i)]).z});
  for (int i = 0; i < n; ++i) {
    rnd = Game_Rng().RangeF(0.1f, 0.6f);
    Game_Tweens().Move(row[size_t(i)], w.Position(points[size_t(i)]), rnd);
  }
}

void Player1::FixedUpdate() {
  if (!order) return;
  order = false;
  eng::World& w = world();
  int dealer = StartTheGame::startTheGame ? StartTheGame::startTheGame->distributor : 0;
  switch (dealer) {
    case 1: {
      eng::Vec3 a = w.Position(player1Pos);
      x = a.x, y = a.y - 5, z = a.z;
      break;
    }
    case 2: {
      eng::Vec3 a = w.Position(player2Pos);
      x = a.x + 5, y = a.y, z = a.z;
      break;
    }
    case 3: {
      eng::Vec3 a = w.Position(player3Pos);
      x = a.x, y = a.y + 5, z = a.z;
      break;
    }
    case 4: {
      eng::Vec3 a = w.Position(player4Pos);
      x = a.x - 5, y = a.y, z = a.z;
      break;
    }
    default: break;
  }
  CardManager& cm = Required(CardManager::cardManager);
  for (eng::ObjectId card : cm.player1Lst) w.SetPosition(card, {x, y, z});
  t = 2.0f;
  if (auto* tm = TrumpManager::trumpManager) tm->ResetIt();
  PutInOrder_SortHand(cm.player1Lst);
  uint32_t group = StartTheGame::startTheGame ? StartTheGame::startTheGame->DealGroup() : 0;
  Game_Sequences().Start(ReOrder(cm.player1Lst), object(), group);
  if (auto* bm = BidManager::bidManager) Game_Sequences().Start(bm->SetTenderOrder(t), object(), group);
}

eng::Seq Player1::ReOrder(CardList& lst) {
  co_await eng::Wait(0);
  Required(SetPos::setPos).SetIt(lst, true);
}

}  // namespace fs
