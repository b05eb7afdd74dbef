#include "match/gold_manager.h"

#include <cmath>

#include "common/log.h"
#include "shell/game_context.h"

namespace fs {

void GoldManager::SetCnt(float x) {
  cntFloat = x;
  std::string text = std::to_string(long(std::trunc(x)));
  goldTxt = text;
  goldCountTxt = text;
  eng::Redraw_Request();
}

void GoldManager::GoldCountCounter() {
  float end = float(Prefs_GetInt("goldCount"));
  Game_Tweens().SetEase(Game_Tweens().Value([this] { return GetCnt(); }, [this](float v) { SetCnt(v); }, end, 1.0f),
                        eng::Ease::OutQuad);
}

void ReturnTheGold::Start() {
  int stake = Prefs_GetInt("returnTheGold");
  if (stake <= 0) return;
  int gold = Prefs_GetInt("goldCount");
  // The refund and the cleared record are one write: a kill in between neither loses the
  // stake nor pays it twice.
  eng::KvStore::Batch refund;
  refund.SetInt("goldCount", gold + stake).SetInt("returnTheGold", 0);
  if (!Prefs().Apply(refund)) return;
  refunded = stake;
  if (GoldManager::goldManager) GoldManager::goldManager->SetCnt(float(gold + stake));
  Log_Info("GOLD", std::to_string(stake) + " gold returned from the match left unfinished");
}

}  // namespace fs
