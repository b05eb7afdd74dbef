// The auction record of the running deal and the bid panel's amounts.
//
// BidManager holds who bids, what the highest bid is, who passed, and, during trick play, the
// card points each seat took and its declared-combination total. TenderManager holds the bid
// panel's amount and the highest bid as the computer seats see it.
#pragma once

#include <array>
#include <string>

#include "engine/scene.h"
#include "engine/sequence.h"

namespace fs {

class TenderManager : public eng::Component {
 public:
  static inline TenderManager* tenderManager = nullptr;
  TenderManager() { tenderManager = this; }
  ~TenderManager() override {
    if (tenderManager == this) tenderManager = nullptr;
  }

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
  BidManager() { bidManager = this; }
  ~BidManager() override {
    if (bidManager == this) bidManager = nullptr;
  }

  int p1Taken = 0, p2Taken = 0, p3Taken = 0, p4Taken = 0;
  int p1OpenedCnt = 0, p2OpenedCnt = 0, p3OpenedCnt = 0, p4OpenedCnt = 0;
  int tenderPlayer = 0;  // the seat holding the highest bid; the declarer once the auction ends
  int tenderCount = 0;   // the highest bid; the contract once the auction ends
  int passCount = 0;
  int tender = 0;        // the seat of the last raise, 0 while nobody raised
  bool p1Pas = false, p2Pas = false, p3Pas = false, p4Pas = false;

  // Labels of the seats' bids ("0", an amount or "PAS"), totals and declared combinations.
  std::array<std::string, 4> bidCountTxt{"0", "0", "0", "0"};
  std::array<std::string, 4> takesCountTxt{"0", "0", "0", "0"};
  std::array<std::string, 4> openedNumberTxt{"0", "0", "0", "0"};
  std::string p1TakenNumberTxt = "0";
  std::array<bool, 4> totalLit{};  // a total's background shows it reached its mark

  void ResetIt();
  // Credits `ttl` card points to seat `plyr` (1..4; any other seat is ignored).
  void SetTaken(int plyr, int ttl);
  int& Taken(int seat);
  int& OpenedCnt(int seat);

  // The forced opening of a deal: 2 s after the deal, the dealer holds 280.
  eng::Seq SetTender();
  // One bidding turn after t seconds.
  eng::Seq SetTenderOrder(float t);
  // Stands in for the whole auction until it is built: see the definition.
  void StartTrickPlayWithoutAuction();
};

}  // namespace fs
