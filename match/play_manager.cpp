/*
 * Turns a played deal into stored scores and rebuilds the standings from them. The stored keys are
 * the link between the two halves: RemainingNumber writes them in one batch, and isFinish,
 * StoredTotals and winningPlayer read them back, so those reflect a deal only once its batch has
 * been applied.
 */
#include "shell/shared/play_manager.h"

#include "common/game_observer.h"
#include "common/log.h"
#include "common/saturating.h"
#include "engine/kv_store.h"
#include "match/rules/scoring.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/start_the_game.h"

namespace fs {
namespace {


}  // namespace

void PlayManager::RemainingNumber(int winner) {
  BidManager& bm = Required(BidManager::bidManager);
  DealRecord record;
  for (int seat = 1; seat <= 4; ++seat) {
    record.taken[size_t(seat - 1)] = bm.Taken(seat);
    record.declared[size_t(seat - 1)] = bm.OpenedCnt(seat);
  }
  record.declarer = bm.tenderPlayer;
  record.contract = bm.tenderCount;
  record.lastTrickWinner = winner;
  DealScore score = Score_Deal(record);
  // The counter is read before it is raised, so it is the 0-based index of this deal: the first
  // deal reads 0, fills the "first" slots and leaves 1.
  int k = Prefs_GetInt(keys::kWhichPartGame);
  // The four totals, the deal's slots and the counter change in one write.
  eng::KvStore::Batch batch;
  for (int seat = 1; seat <= 4; ++seat) {
    std::string totalKey = Score_TotalKey(seat);
    batch.SetInt(totalKey, Sat_Add(Prefs_GetInt(totalKey), score.totalDelta[size_t(seat - 1)]));
    // From the seventh deal on (k is 6 or more) the key is empty, and only the total and the
    // counter change.
    std::string slot = Score_SlotKey(seat, k);
    if (!slot.empty()) batch.SetInt(slot, score.slot[size_t(seat - 1)]);
  }
  batch.SetInt(keys::kWhichPartGame, Sat_Add(k, 1));
  if (!Prefs().Apply(batch)) Log_Error("MATCH", "the deal's scores could not be stored");
  // This and the observer call reread the stored totals, so both must follow the write.
  if (auto* game = StartTheGame::startTheGame) game->WritePlayerPrefsPuan(1);
  if (GameObserver* o = Game_Observer()) o->OnScore(score.slot, StoredTotals());
  eng::Redraw_Request();
}

std::array<int, 4> PlayManager::StoredTotals() {
  std::array<int, 4> totals{};
  for (int seat = 1; seat <= 4; ++seat) totals[size_t(seat - 1)] = Prefs_GetInt(Score_TotalKey(seat));
  return totals;
}

bool PlayManager::isFinish() const {
  return Match_IsFinished(Prefs_GetInt(keys::kWhichPartGame), Prefs_GetInt(keys::kNumberOfStarts), StoredTotals());
}

// Clearing first keeps repeated calls from piling up entries. The list comes out in seat order,
// not by rank.
void PlayManager::winningPlayer() {
  winning.clear();
  for (int seat = 1; seat <= 4; ++seat) {
    Winning w;
    w.seat = seat;
    w.name = Prefs_GetString(keys::Name(seat));
    w.puan = Prefs_GetInt(Score_TotalKey(seat));
    w.avartarName = Prefs_GetInt(keys::Avatar(seat));
    // The order of these pointers must match the slot indexes 0..5 of Score_SlotKey.
    int* slots[6] = {&w.firstScore, &w.secondScore, &w.thirdScore, &w.fourthtScore, &w.fifthScore, &w.sixthScore};
    for (int k = 0; k < 6; ++k) *slots[k] = Prefs_GetInt(Score_SlotKey(seat, k));
    winning.push_back(w);
  }
}

}  // namespace fs
