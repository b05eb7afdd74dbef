/*
 * Assembles the auction's part of the scene around one record object, and shuts it again when a
 * deal is abandoned. An existing record is reused; the panels are found later through their static
 * pointers.
 */
#include "auction/auction_scene.h"

#include "auction/auction_panels.h"
#include "auction/auction_views.h"
#include "auction/how_many_numbers.h"
#include "auction/show_hand.h"
#include "shell/shared/bid_manager.h"

namespace fs {

void AuctionScene_Add(eng::World& world) {
  BidManager* bm = BidManager::bidManager;
  eng::ObjectId record = bm ? bm->object() : world.Create("BidManager");
  if (!bm) {
    world.AddComponent<TenderManager>(record);
    bm = &world.AddComponent<BidManager>(record);
  }
  world.AddComponent<HowManyNumbers>(record);
  ShowHandManager& showHand = world.AddComponent<ShowHandManager>(record);

  bm->aroow = world.Create("aroow");
  // Stays inactive until BidManager's opening step activates it.
  world.SetActive(bm->aroow, false);
  bm->dustPas = world.Create("dustPas");

  eng::ObjectId panels = world.Create("AuctionPanels");
  world.AddComponent<BidPanel>(panels);
  world.AddComponent<TrumpPanel1>(panels);
  ShowHandPanel& showHandPanel = world.AddComponent<ShowHandPanel>(panels);
  // The page is built on the panel, so both have to exist first.
  showHand.BuildPage(showHandPanel);
  world.AddComponent<TrumpPanel>(panels);

  world.AddComponent<AuctionTableView>(world.Create("AuctionView"));
}

void AuctionScene_Abandon() {
  // A panel already closing is left alone, since another CloseIt would restart its closing time.
  if (BidPanel* p = BidPanel::bidPanel; p && !p->IsClosing()) p->CloseIt();
  if (TrumpPanel* p = TrumpPanel::trumpPanel; p && !p->IsClosing()) p->CloseIt();
  if (TrumpPanel1* p = TrumpPanel1::trumpPanel1; p && !p->IsClosing()) p->CloseIt();
  if (ShowHandPanel* p = ShowHandPanel::showHandPanel; p && !p->IsClosing()) p->CloseIt();
  if (BidManager* bm = BidManager::bidManager) bm->HideArrow();
}

}  // namespace fs
