// The result table and the match end.
#pragma once

#include "engine/scene.h"

namespace fs {

class FinishTheGame : public eng::Component {
 public:
  static inline FinishTheGame* finishTheGame = nullptr;
  FinishTheGame() { finishTheGame = this; }
  ~FinishTheGame() override {
    if (finishTheGame == this) finishTheGame = nullptr;
  }

  eng::ObjectId player0Bg;  // the human-winner banner of the result panel
};

}  // namespace fs
