// The auction of the running deal and its record.
//
// After every deal the four seats bid for the right to name trump. 2 s after the deal the
// dealer holds a forced opening of 280; then the seats take turns from the seat after the
// dealer, each turn a timed step of the deal: 1 s to the acting seat's arrow, 1 s more to a
// computer seat's decision (the human decides on the bid panel, without a time limit), and 1 s
// from any decision to the next turn. A bid is always above the highest so far; a seat that
// passes is out for the rest of the auction; the third pass ends it. The seat holding the
// highest bid is the declarer and its bid the contract; then the declarer names trump.
//
// BidManager holds the record (who holds the highest bid, who passed) and, during trick play,
// the card points each seat took and its declared-combination total; it shows the auction on
// the table through the seats' labels, the name plates and the turn arrow. TenderManager holds
// the bid panel's amount and the highest bid as the computer seats see it (the final offer).
//
// Every step belongs to its deal's group of timed sequences, so a redeal stops them all.
#pragma once

#include <array>
#include <string>

#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "shell/shared/self_reference.h"

namespace fs {

class TenderManager : public eng::Component {
 public:
  static inline TenderManager* tenderManager = nullptr;
  SelfReference<&tenderManager> self_{this};

  std::string bidCntTxt = "280";  // the panel's amount as shown
  int tender = 280;               // the amount on the panel; 280 after the deal reset
  int finalOffer = 290;           // the highest bid so far; 290 after the deal reset

  void Start() override { ReSetTender(); }
  void ReSetTender();
  void SetTender(int t);
  int GetTender() const { return tender; }
  void SetFinalOffer() { finalOffer = tender; }
};

class BidManager : public eng::Component {
 public:
  static inline BidManager* bidManager = nullptr;
  SelfReference<&bidManager> self_{this};

  int p1Taken = 0, p2Taken = 0, p3Taken = 0, p4Taken = 0;
  int p1OpenedCnt = 0, p2OpenedCnt = 0, p3OpenedCnt = 0, p4OpenedCnt = 0;
  int tenderPlayer = 0;  // the seat holding the highest bid; the declarer once the auction ends
  int tenderCount = 0;   // the highest bid; the contract once the auction ends
  int passCount = 0;     // passes made in this auction
  int tender = 0;        // the seat of the last raise, 0 while nobody raised
  bool p1Pas = false, p2Pas = false, p3Pas = false, p4Pas = false;

  // Labels of the seats' bids ("0", an amount or "PAS"), totals and declared combinations.
  std::array<std::string, 4> bidCountTxt{"0", "0", "0", "0"};
  std::array<std::string, 4> takesCountTxt{"0", "0", "0", "0"};
  std::array<std::string, 4> openedNumberTxt{"0", "0", "0", "0"};
  std::string p1TakenNumberTxt = "0";
  std::array<bool, 4> totalLit{};  // a total's background shows it reached its mark

  // The human's declared-combination total if Hearts, Spades, Diamonds or Clubs (in this order)
  // were trump; two sets of the same four, the bid panel shows the second.
  std::array<std::string, 4> trumpTotalTxt{"0", "0", "0", "0"};
  std::array<std::string, 4> trumpTotalTxt1{"0", "0", "0", "0"};

  eng::ObjectId aroow;    // the turn arrow; drawn while active
  eng::TweenId tweener;   // the arrow's endless back-and-forth
  int arrowSeat = 0;      // the seat the arrow points at, 0 while hidden
  eng::ObjectId dustPas;  // where the pass puff plays
  eng::ParticleSystem dustPasPs{eng::Particles_PassPuff(), 0x5eed};

  void Start() override;
  void Update() override;

  // The deal reset: pass flags, pass count and last raiser cleared, every label "0", no total
  // lit; the arrow hidden. The highest bid and the declared totals are left to the opening and
  // the trump choice.
  void ResetIt();
  // Credits `ttl` card points to seat `plyr` (1..4; any other seat is ignored).
  void SetTaken(int plyr, int ttl);
  void ResetTaken() { p1Taken = p2Taken = p3Taken = p4Taken = 0; }
  int& Taken(int seat);
  int& OpenedCnt(int seat);
  bool& Pas(int seat);

  // The forced opening of a deal: 2 s after the deal, the dealer holds 280 and the computer
  // seats make their plans.
  eng::Seq SetTender();
  // One bidding turn after t seconds.
  eng::Seq SetTenderOrder(float t);
  // Computer seat p's decision after t seconds: raise or pass, then the next turn.
  eng::Seq SetTender(float t, int p);

  // The human's two decisions on the bid panel. Each acts only while the human is deciding,
  // so one decision starts exactly one next turn.
  void HumanBid();
  void HumanPass();
  // Takes the human's pending decision once; false (the panel closed) when there is none.
  bool TakeHumanDecision();
  // The bid panel waits for the human's decision.
  bool HumanDeciding() const { return humanDeciding_; }
  // The forced opening of the running deal has been made.
  bool OpeningMade() const { return openingMade_; }

  // Starts a timed step in the running deal's group.
  void StartStep(eng::Seq seq);

  // The arrow: posed for a seat (1..4) with its endless tween, or hidden with the tween killed.
  void PoseArrow(int seat);
  void HideArrow();
  // The pass puff and sound at a seat.
  void PlayPass(int seat);

 private:
  void EndAuction();
  // Counts the human's hand under the four suits into the per-trump labels.
  void CountHumanTotals();
  // After the human's decision: the first of seats 2, 3, 4 still in bids next.
  void NextSeatAfterHuman();

  bool humanDeciding_ = false;
  bool openingMade_ = false;
};

}  // namespace fs
