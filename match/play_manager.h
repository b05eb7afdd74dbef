// The record of play: the trick log of the current trick, and (with scoring) the deal score and
// the standings rebuilt from the stored keys.
#pragma once

#include <vector>

#include "common/trick_log.h"
#include "engine/scene.h"

namespace fs {

class PlayManager : public eng::Component {
 public:
  static inline PlayManager* playManager = nullptr;
  PlayManager() { playManager = this; }
  ~PlayManager() override {
    if (playManager == this) playManager = nullptr;
  }

  std::vector<PlayOrderList> playOrderList;  // the current trick in play order; [0] is the led card

  void SetPlayOrderList(int p, Suit t, int n) { playOrderList.push_back(PlayOrderList{p, t, n}); }
};

}  // namespace fs
