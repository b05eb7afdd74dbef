/*
 * Applies the named trump to the whole deal: it clears the old declarations, has every seat
 * counted under the new suit, keeps the totals as text and as numbers, reports them to the
 * observer and opens the declarations panel at seat 1. The steps build on each other, so their
 * order matters. A missing component skips only the steps that need it.
 */
#include "shell/shared/trump_manager.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "auction/how_many_numbers.h"
#include "auction/rules/combinations.h"
#include "auction/show_hand.h"
#include "common/game_observer.h"
#include "engine/app.h"
#include "shell/shared/bid_manager.h"

namespace fs {
namespace {

// Reads the leading digits, so "120" gives 120; text that does not start with a number leaves the
// 0.
int ParseTotal(const std::string& text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

void TrumpManager::ResetIt() {
  badgeBg = 6;
  badgeShown = false;
  eng::Redraw_Request();
}

void TrumpManager::SetTrump(int p) {
  ShowHandManager* sh = ShowHandManager::showHandManager;
  BidManager* bm = BidManager::bidManager;
  HowManyNumbers* hm = HowManyNumbers::howManyNumbers;
  // Must precede the counting: the texts cleared here are read back below for OnDeclared and the
  // page.
  if (sh) sh->ResetIt();
  badgeShown = false;

  std::optional<Suit> suit = Suit_FromTrumpCode(p);
  if (suit) {
    trump = *suit;
    badgeShown = true;
    badgeBg = (trump == Suit::Hearts || trump == Suit::Diamonds) ? 6 : 7;
    if (bm && hm)
      for (int seat = 1; seat <= 4; ++seat)
        bm->openedNumberTxt[size_t(seat - 1)] = std::to_string(hm->CountIt(seat, trump));
  }
  if (bm)
    for (int seat = 1; seat <= 4; ++seat) bm->OpenedCnt(seat) = ParseTotal(bm->openedNumberTxt[size_t(seat - 1)]);

  if (GameObserver* o = Game_Observer(); o && bm && suit) {
    o->OnContract(bm->tenderPlayer, bm->tenderCount, trump);
    for (int seat = 1; seat <= 4; ++seat) {
      std::vector<std::pair<std::string, std::string>> present;
      if (sh)
        for (int c = 0; c < kCategoryCount; ++c)
          if (const std::string& t = sh->Text(seat, Category(c)); t != "0")
            present.emplace_back(std::string(Category_Name(Category(c))), t);
      o->OnDeclared(seat, bm->OpenedCnt(seat), present);
    }
  }

  if (sh) {
    if (sh->previousBtn) sh->previousBtn->visible = false;
    sh->showPlyr = 1;
    if (auto* showHand = ShowHandPanel::showHandPanel) showHand->OpenIt();
    sh->ShowIt(1);
  }
  eng::Redraw_Request();
}

}  // namespace fs
