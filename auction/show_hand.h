// The declarations panel: once trump is named, every seat's declared combinations under it, one
// seat per page: the seat's name, avatar and total, and ten category rows, each with its points
// and a badge "*1" .. "*4" telling how many times the combination is held. Each row is drawn
// with the cards it stands for; the trump run's five cards are drawn in the trump suit on every
// page. The human pages with previous and next; closing the panel starts trick play with the
// declarer to lead.
//
// ShowHandManager keeps the forty texts behind the pages (four seats times ten categories, "0"
// for none), written by the counting and cleared when trump is named, and fills the page.
// ShowHandPanel is the panel itself.
#pragma once

#include <array>
#include <string>

#include "auction/auction_panels.h"
#include "auction/rules/combinations.h"
#include "common/card.h"
#include "engine/scene.h"
#include "shell/shared/self_reference.h"

namespace fs {

class ShowHandPanel;

class ShowHandManager : public eng::Component {
 public:
  static inline ShowHandManager* showHandManager = nullptr;
  SelfReference<&showHandManager> self_{this};
  ShowHandManager() {
    for (auto& seat : texts) seat.fill("0");
  }

  // Each seat's value per category as decimal text, "0" for none.
  std::array<std::array<std::string, kCategoryCount>, 4> texts;
  std::string& Text(int seat, Category c) { return texts[size_t(seat - 1)][size_t(c)]; }

  int showPlyr = 1;  // the seat shown, 1..4

  // The page's widgets, on the panel (by category where there are ten).
  std::array<ui::Box*, kCategoryCount> rowBg{};
  std::array<ui::Label*, kCategoryCount> valueTxt{};
  std::array<ui::Box*, kCategoryCount> badgeBg{};
  std::array<ui::Label*, kCategoryCount> badgeTxt{};
  ui::Button* previousBtn = nullptr;
  ui::Button* nextBtn = nullptr;
  ui::Image* playerAvatar = nullptr;
  ui::Label* playerNameTxt = nullptr;
  ui::Label* playerTotalTxt = nullptr;
  ui::Label* playerTotalTitle = nullptr;
  int avatarIndex = 0;              // the avatar drawn
  Suit trumpRunSuit = Suit::Hearts; // the suit the trump run's five cards are drawn in

  // Fills the page for seat plyr (1..4); any other seat only redraws the trump run's cards.
  void ShowIt(int plyr);
  // The whole panel back to empty: page buttons, page, and all forty texts "0".
  void ResetIt();
  // The page back to empty; the page buttons and the texts stay.
  void ResetIt1();

  // Lays out the page on the panel and keeps its widgets.
  void BuildPage(ShowHandPanel& panel);

  // Background of a row without a value, with a value.
  static constexpr ui::Color btnTxtSp{0.24f, 0.28f, 0.26f, 1};
  static constexpr ui::Color progressbar4Sp{0.98f, 0.80f, 0.30f, 1};
};

class ShowHandPanel : public AuctionPanel {
 public:
  static inline ShowHandPanel* showHandPanel = nullptr;
  SelfReference<&showHandPanel> self_{this};
  ShowHandPanel();

  void OpenIt();   // over 0.3 s
  void CloseIt();  // over 0.1 s
};

struct ShowHandNextButton {
  static void ClickIt();
};
struct ShowHandPreviousButton {
  static void ClickIt();
};
struct ShowHandCloseButton {
  static void ClickIt();
};

}  // namespace fs
