// The auction's panels: the human's bid panel, the trump panel that announces a computer
// declarer's trump, and the human's trump-select panel; and their buttons' handlers.
//
// Every auction panel belongs to the deal it was opened in. A panel still open when that deal
// is abandoned (a redeal, a new match) closes by itself and its buttons do nothing more, so no
// decision made on it reaches the next deal. The bid and trump-select panels sit in the upper
// table area and do not darken the table: the human reads the hand while deciding.
#pragma once

#include <array>
#include <cstdint>

#include "shell/shared/self_reference.h"
#include "shell/shared/ui.h"

namespace fs {

class AuctionPanel : public ui::Panel {
 public:
  using ui::Panel::Panel;

  // Opens over `seconds` for the running deal, setting the panel-open flag.
  void OpenFor(float seconds);
  // Closes over `seconds`, clearing the panel-open flag.
  void CloseFor(float seconds);
  // Opened in the running deal, and not closing since.
  bool OfRunningDeal() const;

  // Closes the panel of an abandoned deal, and shuts a close that a killed tween left half-way.
  void Update() override;

 private:
  uint32_t group_ = 0;
  double closedAt_ = 0;
  float closeSeconds_ = 0;
};

class BidPanel : public AuctionPanel {
 public:
  static inline BidPanel* bidPanel = nullptr;
  SelfReference<&bidPanel> self_{this};
  BidPanel();

  ui::Label* bidPnlTitle = nullptr;   // "İHALE" / "TENDER"
  ui::Label* bidPnlTitle1 = nullptr;  // over the human's per-trump totals
  ui::Label* bidCntTxt = nullptr;     // the amount
  ui::Button* okBtn = nullptr;        // carries the bid label "ARTTIR" / "INCREASE"
  ui::Button* pasBtn = nullptr;
  ui::Button* plusBtn = nullptr;
  ui::Button* lessBtn = nullptr;
  std::array<ui::Label*, 4> trumpTotals{};  // Hearts, Spades, Diamonds, Clubs

  // The human's turn: texts, the amount 10 above the last, and the panel opens over 0.2 s.
  void OpenIt();
  void CloseIt();
  // Copies the amount and the per-trump totals into the panel's labels.
  void Refresh();
  void Update() override;
};

class TrumpPanel : public AuctionPanel {
 public:
  static inline TrumpPanel* trumpPanel = nullptr;
  SelfReference<&trumpPanel> self_{this};
  TrumpPanel();

  ui::Label* trumpPnlTitle = nullptr;
  ui::Button* okBtn = nullptr;  // its label is trumpPnlOkBtnTxt
  ui::Image* clubsIcon = nullptr;
  ui::Image* diamondsIcon = nullptr;
  ui::Image* heartsIcon = nullptr;
  ui::Image* spadesIcon = nullptr;

  // Announces the deal's trump (TrumpManager::trump) over 0.2 s.
  void OpenIt();
  void CloseIt();
};

class TrumpPanel1 : public AuctionPanel {
 public:
  static inline TrumpPanel1* trumpPanel1 = nullptr;
  SelfReference<&trumpPanel1> self_{this};
  TrumpPanel1();

  ui::Label* trumpPnl1Title = nullptr;

  // The human declarer names trump: four suit buttons, over 0.2 s.
  void OpenIt();
  void CloseIt();

  // The suit buttons' names, by trump code 1..4.
  static const char* ButtonName(int trumpCode);
};

// Button handlers. The panels play the button sound before each.
struct BidOkButtonClick {
  static void ClickIt();
};
struct BidPasButtonClick {
  static void ClickIt();
};
struct BidPlusButtonClcik {
  static void ClickIt();
};
struct BidLessButtonClcik {
  static void ClickIt();
};
struct TrumpPanelOkButtonClick {
  static void ClickIt();
};
struct TrumpSelectButtonClick {
  static void ClickIt(int p);
};

}  // namespace fs
