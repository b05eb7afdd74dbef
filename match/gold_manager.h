// The gold balance on screen, and the refund of a stake left in an unfinished match.
//
// The stored "goldCount" is the only balance; every payment writes it directly and nothing keeps
// a copy of it. The labels show a counter, `cntFloat`, that either jumps to a value or counts to
// the stored balance; it starts at 0 with the scene, so the first opening of the stake panel
// counts the labels up from 0.
#pragma once

#include <string>

#include "engine/app.h"
#include "engine/scene.h"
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
  // Counts the labels from cntFloat to the stored balance (read now) in 1 s, OutQuad.
  void GoldCountCounter();
  // Writes a text into both labels, leaving cntFloat as it is.
  void SetLabels(const std::string& text);

  // The gold badge near the top right of the table.
  bool Draws() const override { return true; }
  int DrawLayer() const override { return 1460; }
  void Draw(eng::DrawContext& dc) const override;
};

// At every start of the table: pays back the stake of a match left unfinished, with a toast.
// Needs GoldManager and NotificationPanel registered.
class ReturnTheGold : public eng::Component {
 public:
  void Start() override;
  int refunded = 0;  // the amount paid back at this start (0: none)
};

}  // namespace fs
