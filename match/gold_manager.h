// The gold balance on screen, and the refund of a stake left in an unfinished match.
//
// The stored "goldCount" is the only balance; every payment writes it directly. The labels show
// a counter that jumps or counts to the stored balance.
#pragma once

#include <string>

#include "engine/scene.h"

namespace fs {

class GoldManager : public eng::Component {
 public:
  static inline GoldManager* goldManager = nullptr;
  GoldManager() { goldManager = this; }
  ~GoldManager() override {
    if (goldManager == this) goldManager = nullptr;
  }

  std::string goldTxt = "0", goldCountTxt = "0";
  float cntFloat = 0;  // the value the labels show

  void SetCnt(float x);
  float GetCnt() const { return cntFloat; }
  // Counts the labels from what they show to the stored balance in 1 s.
  void GoldCountCounter();
};

// At every start of the table: pays back the stake of a match left unfinished.
class ReturnTheGold : public eng::Component {
 public:
  void Start() override;
  int refunded = 0;  // the amount paid back at this start (0: none)
};

}  // namespace fs
