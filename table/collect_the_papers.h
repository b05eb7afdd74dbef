// Ends every trick: decides the winner, shows the winning card, gathers the four cards, flips
// them and flies them to the winner's pile, credits the points and hands the lead to the
// winner; after the twentieth trick it hands the deal over to scoring.
//
// Time line from the fourth card: 0.4 s the winner is decided and its card rises; 0.8 s the
// cards gather; 1.0 s they flip and fly (until 1.9 s); 1.5 s the points are credited and the
// winner leads.
#pragma once

#include "common/card.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "shell/shared/self_reference.h"
#include "table/card_manager.h"

namespace fs {

class CollectThePapers : public eng::Component {
 public:
  static inline CollectThePapers* collectThePapers = nullptr;
  SelfReference<&collectThePapers> self_{this};

  // The depth at which the next card of a trick lands; 0 at each trick's start, 0.1 lower per card.
  static inline float z = 0;
  CardList collectLst;  // every card collected in this deal, in collection order
  eng::ObjectId player1Pos, player2Pos, player3Pos, player4Pos;  // the seats' pile points
  int winner = 0;       // the seat that won the trick being collected (the last trick's at deal end)
  Suit tag1 = Suit::Clubs;  // the trick's winning suit
  int name1 = 0;        // the trick's winning value
  eng::ObjectId go;     // the winning card
  int cnt = 0;          // the trick's points
  int otherCnt = 0;     // the maker's other apps found installed by the last gate

  void ResetCount() { collectLst.clear(); }
  // Collects the current trick after t seconds: started (on the seat's own object) by the seat
  // whose card completed the trick.
  eng::Seq CollectIt(float t);

  // After a trick the human won (the deal's last trick excepted): the review, share and
  // other-games prompts, each when its stored match count has come, each count moved on first.
  void RunPromptSchedule();
  // The store's in-app review, 0.1 s on; started on Android only.
  eng::Seq enumerator();
  // The other-games panel's gate: true unless all the maker's six other apps are installed;
  // false off Android.
  bool IsPackageInstalled();

 private:
  // Whether the prompt kept under `key` comes now; if so its count moves on by `step` first.
  bool PromptDue(std::string_view key, int32_t step, int& firedInMatch);
  int rateFiredIn_ = -1, shareFiredIn_ = -1, otherFiredIn_ = -1;  // the match each last came in
  void CollectPart5(uint32_t group);
  eng::Seq CollectIt1(float t);
  eng::Seq CollectIt2();
  void Finish();
  eng::Seq FinishEnum();
};

}  // namespace fs
