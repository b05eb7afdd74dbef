// The gold balance on screen, the gold button that opens the daily gift, the daily gift's
// counters, and the refund of a stake left in an unfinished match.
//
// The stored "goldCount" is the only balance; every payment writes it directly and nothing keeps
// a copy of it. The labels show a counter, `cntFloat`, that either jumps to a value or counts to
// the stored balance; it starts at 0 with the scene, so the first opening of the stake panel
// counts the labels up from 0.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/app.h"
#include "engine/kv_store.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/video.h"
#include "shell/shared/self_reference.h"

namespace fs {

// A gold coin of radius r centred on c (reference pixels).
void Gold_DrawCoin(eng::Video& video, eng::Vec2 c, float r);

class GoldManager : public eng::Component {
 public:
  static inline GoldManager* goldManager = nullptr;
  SelfReference<&goldManager> self_{this};

  // Both labels always show the same number: goldTxt the table's gold badge, goldCountTxt the
  // daily gift's.
  std::string goldTxt = "0", goldCountTxt = "0";
  float cntFloat = 0;  // the value the labels show

  void Start() override { cntFloat = 0; }
  // Jumps: cntFloat = x, the labels show its integer part (truncated toward zero).
  void SetCnt(float x);
  float GetCnt() const { return cntFloat; }
  // Counts the labels from cntFloat to the balance shown (read now) in 1 s, OutQuad.
  void GoldCountCounter();
  // Writes a text into both labels, leaving cntFloat as it is.
  void SetLabels(const std::string& text);

  // The daily gift's counters (match/give_gold_daily_panel.h).
  float cntFloat2 = 0;  // the value day p1's amount label shows while it counts down
  float cntFloat3 = 0;  // the value the gift panel's balance label shows
  int p1 = 0;           // the day 1..7 whose amount label cntFloat2 drives; any other value: none
  // The bonus of a completed window is stored with its seventh day but shown 2.1 s later: until
  // the bonus sequence runs, the counters count to the balance without it.
  int32_t pendingBonus = 0;

  // The stored balance, less a bonus still waiting to be shown.
  int32_t BalanceShown() const;
  // cntFloat2 = x; day p1's amount label shows its integer part.
  void SetCnt2(float x);
  float GetCnt2() const { return cntFloat2; }
  // Counts day p1's amount from cntFloat2 down to 0 in 2 s, OutQuad.
  void GoldCountCounter2();
  // cntFloat3 = x; the gift panel's balance label shows its integer part.
  void SetCnt3(float x);
  float GetCnt3() const { return cntFloat3; }
  // Counts the gift panel's balance from cntFloat3 to the balance shown (read now) in 2 s, OutQuad.
  void GoldCountCounter3();
  // Day p's button label becomes "ALINDI" / "TAKEN".
  void WriteText(int p);
  // All seven days of the window are taken (every flag non-zero).
  bool isAllDone() const;
  // The bonus sequence, 2.1 s after the seventh day of a completed window is taken: the table's
  // gold jumps to the balance with the bonus, the panel's balance counts up to it and the bonus
  // banner opens in 0.2 s (and stays open).
  eng::Seq enumerator();

  // The gold badge near the top right of the table; it is the gold button too.
  static eng::Rect BadgeRect();
  bool Draws() const override { return true; }
  int DrawLayer() const override;
  void Draw(eng::DrawContext& dc) const override;
};

// The gold button, over the gold badge: opens the daily gift, at any time, during play too.
class GoldButtonClick : public eng::Component {
 public:
  void ClickIt();
};

// Adds the gold button on the table (a panel of its own over the gold badge) with its component.
void GoldButton_Add(eng::World& world);

// Keeps gold from being lost to a write the settings file refuses. Every write of "goldCount" or
// "returnTheGold" goes through Apply, and carries the whole balance: the last one the file takes
// brings it up to date. While the last of them was refused, the file lacks what this run holds;
// the difference (this run's balance plus refund record, less the file's) is kept under its own
// key, "goldOwed", written again until the file holds it, and paid into the balance at the next
// table start. Any later gold write the file takes clears the record with it.
class GoldOwed : public eng::Component {
 public:
  static inline GoldOwed* goldOwed = nullptr;
  SelfReference<&goldOwed> self_{this};

  // How long a refused record waits before it is written again.
  static constexpr float kRetrySeconds = 2.0f;

  void Start() override;
  void Update() override;

  // Applies a batch that changes the balance or the refund record.
  void Apply(eng::KvStore::Batch& batch);
  // The gold the file lacks now, as far as the writes' fates tell (0 when it holds it all).
  int32_t Owed() const;

 private:
  struct Sent {
    eng::KvStore::WriteId id;
    int64_t sum;  // "goldCount" + "returnTheGold" the write leaves
  };
  std::deque<Sent> sent_;      // gold writes whose fate is not known yet, in order
  int64_t fileSum_ = 0;        // "goldCount" + "returnTheGold" in the file
  bool behind_ = false;        // the last gold write with a known fate was refused
  int32_t recorded_ = 0;       // the record the file holds, or is being written
  eng::KvStore::WriteId recordWrite_ = 0;
  float retryIn_ = 0;
};

// Applies a gold batch through GoldOwed, or straight to the store when it is not registered.
void Gold_Apply(eng::KvStore::Batch& batch);

// At every start of the table: pays back the stake of a match left unfinished, with a toast, and
// the gold owed from an earlier run, with a toast of its own after it; a store that saves nothing
// says so after them. A record below 0 (the file would refund a stake whose match had ended)
// takes that much off the refund. Needs GoldManager, GoldOwed and NotificationPanel registered.
class ReturnTheGold : public eng::Component {
 public:
  void Start() override;
  int refunded = 0;  // the amount paid back at this start (0: none)
  int settled = 0;   // the owed gold paid (or, below 0, taken) at this start (0: none)
};

}  // namespace fs
