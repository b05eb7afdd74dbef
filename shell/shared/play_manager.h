// The record of play: the trick log of the current trick, the deal scoring against the
// contract, the match-end test and the standings rebuilt from the stored keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/trick_log.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

// A seat's line in the standings.
struct Winning {
  int puan = 0;         // the match total
  std::string name;
  int avartarName = 0;  // avatar index
  int firstScore = 0, secondScore = 0, thirdScore = 0, fourthtScore = 0, fifthScore = 0, sixthScore = 0;
  int seat = 0;         // 1..4: seats are told apart by seat, never by name
};

class PlayManager : public eng::Component {
 public:
  static inline PlayManager* playManager = nullptr;
  SelfReference<&playManager> self_{this};

  std::vector<Winning> winning;              // the standings, seat order after each rebuild
  std::vector<PlayOrderList> playOrderList;  // the current trick in play order; [0] is the led card

  void SetPlayOrderList(int p, Suit t, int n) { playOrderList.push_back(PlayOrderList{p, t, n}); }
  // Scores the deal that just ended; winner is the seat that won the last trick.
  void RemainingNumber(int winner);
  // Whether the match is over: its deals are played, or a total reached 3600.
  bool isFinish() const;
  // Rebuilds `winning` from the stored keys, in seat order.
  void winningPlayer();
  // The four stored match totals, by seat.
  static std::array<int, 4> StoredTotals();
};

}  // namespace fs
