/*
 * Turns the state of the auction panels into clicks for the human seat: one call finds the panel
 * that waits in front, works out the decision from the computer rules and presses the matching
 * button. Nothing here changes the auction directly; the amounts and flags it reads are changed by
 * the handlers that the clicks run.
 */
#include "auction/auction_driver.h"

#include "auction/auction_panels.h"
#include "auction/how_many_numbers.h"
#include "auction/rules/computer_bid.h"
#include "auction/show_hand.h"
#include "shell/shared/bid_manager.h"

namespace fs {

std::vector<Card> AuctionDriver_HumanHand() { return HowManyNumbers::SeatHand(1); }

std::optional<int> AuctionDriver_HumanBid(Rng& rng) {
  std::vector<Card> hand = AuctionDriver_HumanHand();
  ComputerPlan plan = Computer_Plan(hand);
  // Before a tender manager exists, the bid is weighed against the same first offer that
  // ReSetTender puts in place.
  int finalOffer = TenderManager::tenderManager ? TenderManager::tenderManager->finalOffer : kBidFirstFinalOffer;
  return Computer_Raise(plan.ceiling, finalOffer, rng);
}

bool AuctionDriver_SetAmount(int amount) {
  BidPanel* panel = BidPanel::bidPanel;
  TenderManager* tm = TenderManager::tenderManager;
  if (!panel || !tm || !panel->IsOpen()) return false;
  // Every click moves the amount by 10 or not at all; stop when a click changes nothing.
  while (tm->tender != amount) {
    // With the panel at 290 and a wanted amount of 320, plus is clicked three times: 300, 310,
    // 320.
    int before = tm->tender;
    panel->Click(tm->tender < amount ? "plus" : "minus");
    if (tm->tender == before) break;
  }
  return tm->tender == amount;
}

AuctionPanelKind AuctionDriver_OpenPanel() {
  // The trump panel stands in front of the declarations panel that opens with it.
  if (TrumpPanel* p = TrumpPanel::trumpPanel; p && p->IsOpen()) return AuctionPanelKind::Trump;
  if (TrumpPanel1* p = TrumpPanel1::trumpPanel1; p && p->IsOpen()) return AuctionPanelKind::TrumpSelect;
  const BidManager* bm = BidManager::bidManager;
  // HumanDeciding drops as soon as a decision is taken, so a bid panel that has not finished
  // closing is not clicked a second time.
  if (BidPanel* p = BidPanel::bidPanel; p && p->IsOpen() && bm && bm->HumanDeciding())
    return AuctionPanelKind::Bid;
  if (ShowHandPanel* p = ShowHandPanel::showHandPanel; p && p->IsOpen()) {
    // Not while the trump panel in front is still shown.
    if (TrumpPanel* t = TrumpPanel::trumpPanel; t && t->IsShown()) return AuctionPanelKind::None;
    return AuctionPanelKind::Declarations;
  }
  return AuctionPanelKind::None;
}

bool AuctionDriver_Act(eng::App& app, Rng& rng) {
  switch (AuctionDriver_OpenPanel()) {
    case AuctionPanelKind::None: return false;
    case AuctionPanelKind::Bid: {
      BidPanel& panel = Required(BidPanel::bidPanel);
      // The raise is worked out once per decision, since a further call would draw from rng again
      // and could give another answer.
      std::optional<int> bid = AuctionDriver_HumanBid(rng);
      if (!bid) return panel.Click("pas");
      AuctionDriver_SetAmount(*bid);
      return panel.Click("ok");
    }
    case AuctionPanelKind::TrumpSelect: {
      ComputerPlan plan = Computer_Plan(AuctionDriver_HumanHand());
      return Required(TrumpPanel1::trumpPanel1).Click(TrumpPanel1::ButtonName(plan.trumpCode));
    }
    case AuctionPanelKind::Trump: return Required(TrumpPanel::trumpPanel).Click("ok");
    case AuctionPanelKind::Declarations: {
      ShowHandManager& m = Required(ShowHandManager::showHandManager);
      return Required(ShowHandPanel::showHandPanel).Click(m.showPlyr < 4 ? "next" : "close");
    }
  }
  return false;
}

}  // namespace fs
