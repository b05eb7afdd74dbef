/*
 * Builds the auction's panels and routes their buttons. A panel keeps its widgets between
 * openings: OpenIt fills in the texts and calls OpenFor, which stamps the running deal's group on
 * the panel. Update compares that stamp and closes a panel whose deal has gone. The bid buttons
 * change TenderManager or hand the decision to BidManager, and Refresh copies the results back
 * into the labels; the trump-select buttons pass their code to TrumpManager.
 */
#include "auction/auction_panels.h"

#include "auction/rules/computer_bid.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/game_context.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"

namespace fs {
namespace {

using ui::Rect;

// Draw and pointer layers: above the seats (1000), the trump panel in front of the declarations
// panel that opens with it.
constexpr int kBidPanelLayer = 1100;
constexpr int kTrumpSelectLayer = 1100;
constexpr int kTrumpPanelLayer = 1120;

constexpr ui::Color kAmountGround{0.03f, 0.06f, 0.05f, 1};
constexpr ui::Color kCellGround{0.16f, 0.20f, 0.18f, 0.9f};

uint32_t RunningDeal() { return StartTheGame::startTheGame ? StartTheGame::startTheGame->DealGroup() : 0; }

// The texture is looked up only when the returned function is called, with the card art passed in
// then, so a panel can be built with no art at hand.
std::function<eng::TextureId(const eng::CardArt&)> SuitIcon(Suit s) {
  return [s](const eng::CardArt& art) { return art.suitIcon[int(s)]; };
}

ui::Label& AddTitle(ui::Panel& p, float width) {
  ui::Label& l = p.Add<ui::Label>("title", {0, 12, width, 40});
  l.size = 26;
  l.bold = true;
  l.color = ui::style::kTitle;
  return l;
}

// The suits in the order of the per-trump labels.
constexpr Suit kTotalsOrder[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Panels of a deal

void AuctionPanel::OpenFor(float seconds) {
  group_ = RunningDeal();
  SetPanel::OpenPanel(this, seconds);
}

void AuctionPanel::CloseFor(float seconds) {
  // Noted for Update, which hides the panel itself if the closing animation has not done so in
  // time.
  closedAt_ = Game_App().clock().time;
  closeSeconds_ = seconds;
  SetPanel::ClosePanel(this, seconds);
}

bool AuctionPanel::OfRunningDeal() const { return !IsClosing() && group_ == RunningDeal(); }

void AuctionPanel::Update() {
  double now = Game_App().clock().time;
  if (!IsClosing() && group_ != RunningDeal()) {
    // The deal it was opened for is gone; the panel-open flag belongs to the new deal now.
    closedAt_ = now;
    closeSeconds_ = 0.2f;
    Close(0.2f);
  }
  // A close begun at 10.0 s over 0.2 s is forced only after 10.25 s; the extra 0.05 s lets a
  // normal animation end by itself first.
  if (IsClosing() && IsShown() && now - closedAt_ > double(closeSeconds_) + 0.05) SetShown(false);
}

// ---------------------------------------------------------------------------------------------
// The bid panel

BidPanel::BidPanel() : AuctionPanel("bidPnl", Rect{420, 116, 440, 318}, kBidPanelLayer) {
  shade = false;
  const float w = rect.w;
  bidPnlTitle = &AddTitle(*this, w);

  // The names minus, plus, ok and pas are what the auction driver passes to Click, so a rename
  // here has to be made there too.
  lessBtn = &Add<ui::Button>("minus", {30, 60, 70, 60});
  lessBtn->text = "\xE2\x88\x92";  // a minus sign
  lessBtn->textSize = 36;
  lessBtn->onClick = [] { BidLessButtonClcik::ClickIt(); };

  ui::Box& ground = Add<ui::Box>("amountBg", {110, 60, 220, 60});
  ground.fill = kAmountGround;
  ground.radius = 10;
  bidCntTxt = &Add<ui::Label>("amount", {110, 60, 220, 60});
  bidCntTxt->size = 38;
  bidCntTxt->bold = true;

  plusBtn = &Add<ui::Button>("plus", {340, 60, 70, 60});
  plusBtn->text = "+";
  plusBtn->textSize = 36;
  plusBtn->onClick = [] { BidPlusButtonClcik::ClickIt(); };

  okBtn = &Add<ui::Button>("ok", {30, 134, 185, 54});
  okBtn->textSize = 22;
  okBtn->onClick = [] { BidOkButtonClick::ClickIt(); };

  pasBtn = &Add<ui::Button>("pas", {225, 134, 185, 54});
  pasBtn->text = "PAS";
  pasBtn->textSize = 22;
  pasBtn->fill = ui::style::kButtonAlt;
  pasBtn->onClick = [] { BidPasButtonClick::ClickIt(); };

  ui::Box& rule = Add<ui::Box>("rule", {30, 200, 380, 2});
  rule.fill = {0.93f, 0.73f, 0.20f, 0.45f};
  rule.radius = 0;
  bidPnlTitle1 = &Add<ui::Label>("subtitle", {0, 206, w, 26});
  bidPnlTitle1->size = 17;

  // The cells are 88 wide at a step of 96, which puts them at x 30, 126, 222 and 318 with gaps of
  // 8. Cell i shows trumpTotalTxt1[i], so kTotalsOrder has to match the suit order in which
  // BidManager fills that array.
  for (int i = 0; i < 4; ++i) {
    float x = 30 + float(i) * 96;
    ui::Box& cell = Add<ui::Box>("totalBg" + std::to_string(i), {x, 238, 88, 66});
    cell.fill = kCellGround;
    cell.radius = 8;
    ui::Image& icon = Add<ui::Image>("totalIcon" + std::to_string(i), {x + 29, 243, 30, 30});
    icon.texture = SuitIcon(kTotalsOrder[i]);
    ui::Label& total = Add<ui::Label>("total" + std::to_string(i), {x, 275, 88, 26});
    total.size = 20;
    total.bold = true;
    trumpTotals[size_t(i)] = &total;
  }
}

void BidPanel::OpenIt() {
  bidPnlTitle->text = Tr("İHALE", "TENDER");
  bidPnlTitle1->text = Tr("Koz göre açılan sayılar", "Numbers opened by trump");
  okBtn->text = Tr("ARTTIR", "INCREASE");
  TenderManager& tm = Required(TenderManager::tenderManager);
  // The step is added to the shared amount on every call, so OpenIt has to run once per turn:
  // after a computer bid of 300 the panel opens at 310, and a second call would make it 320.
  tm.SetTender(tm.GetTender() + kBidStep);
  Refresh();
  OpenFor(0.2f);
}

void BidPanel::CloseIt() { CloseFor(0.2f); }

// Update calls this for as long as the panel is shown, so it compares first and asks for a redraw
// only when a label really changes.
void BidPanel::Refresh() {
  if (TenderManager* tm = TenderManager::tenderManager; tm && bidCntTxt->text != tm->bidCntTxt) {
    bidCntTxt->text = tm->bidCntTxt;
    eng::Redraw_Request();
  }
  if (BidManager* bm = BidManager::bidManager)
    for (size_t i = 0; i < 4; ++i)
      if (trumpTotals[i]->text != bm->trumpTotalTxt1[i]) {
        trumpTotals[i]->text = bm->trumpTotalTxt1[i];
        eng::Redraw_Request();
      }
}

void BidPanel::Update() {
  if (IsShown()) Refresh();
  AuctionPanel::Update();
}

void BidPlusButtonClcik::ClickIt() {
  TenderManager& tm = Required(TenderManager::tenderManager);
  // Only the panel's amount moves; finalOffer stays at the highest bid until HumanBid commits the
  // new one.
  tm.SetTender(BidPanel_Plus(tm.tender));
  if (auto* panel = BidPanel::bidPanel) panel->Refresh();
}

void BidLessButtonClcik::ClickIt() {
  TenderManager& tm = Required(TenderManager::tenderManager);
  tm.SetTender(BidPanel_Minus(tm.tender, tm.finalOffer));
  if (auto* panel = BidPanel::bidPanel) panel->Refresh();
}

void BidOkButtonClick::ClickIt() {
  if (auto* bm = BidManager::bidManager) bm->HumanBid();
}

void BidPasButtonClick::ClickIt() {
  if (auto* bm = BidManager::bidManager) bm->HumanPass();
}

// ---------------------------------------------------------------------------------------------
// The trump panel: a computer declarer's trump

TrumpPanel::TrumpPanel() : AuctionPanel("trumpPnl", Rect{490, 196, 300, 232}, kTrumpPanelLayer) {
  shade = false;  // the declarations panel behind it darkens the table already
  trumpPnlTitle = &AddTitle(*this, rect.w);
  // This order has to follow the numeric values of Suit, because the loop indexes it with int(s);
  // otherwise a member would point at another suit's icon.
  ui::Image** icons[4] = {&clubsIcon, &spadesIcon, &diamondsIcon, &heartsIcon};
  for (Suit s : kSuitsInDeckOrder) {
    ui::Image& icon = Add<ui::Image>(std::string(Suit_Tag(s)), {105, 62, 90, 90});
    icon.texture = SuitIcon(s);
    icon.visible = false;
    *icons[int(s)] = &icon;
  }
  okBtn = &Add<ui::Button>("ok", {70, 164, 160, 52});
  okBtn->textSize = 22;
  okBtn->onClick = [] { TrumpPanelOkButtonClick::ClickIt(); };
}

void TrumpPanel::OpenIt() {
  // All four icons share one spot and the panel is reused, so the last deal's icon has to go
  // before the new one is shown. The trump is read at this moment, which is why EndAuction calls
  // SetTrump first.
  clubsIcon->visible = diamondsIcon->visible = heartsIcon->visible = spadesIcon->visible = false;
  okBtn->text = Tr("TAMAM", "OK");
  trumpPnlTitle->text = Tr("KOZ", "TRUMP");
  if (TrumpManager* tm = TrumpManager::trumpManager) {
    switch (tm->trump) {
      case Suit::Hearts: heartsIcon->visible = true; break;
      case Suit::Spades: spadesIcon->visible = true; break;
      case Suit::Clubs: clubsIcon->visible = true; break;
      case Suit::Diamonds: diamondsIcon->visible = true; break;
    }
  }
  OpenFor(0.2f);
}

void TrumpPanel::CloseIt() { CloseFor(0.2f); }

void TrumpPanelOkButtonClick::ClickIt() {
  if (auto* panel = TrumpPanel::trumpPanel) panel->CloseIt();
}

// ---------------------------------------------------------------------------------------------
// The trump-select panel: the human declarer names trump

const char* TrumpPanel1::ButtonName(int trumpCode) {
  // Trump codes put clubs before diamonds, unlike the per-trump totals, where diamonds come third.
  switch (trumpCode) {
    case 1: return "hearts";
    case 2: return "spades";
    case 3: return "clubs";
    case 4: return "diamonds";
    default: return "";
  }
}

TrumpPanel1::TrumpPanel1() : AuctionPanel("trumpPnl1", Rect{440, 150, 400, 200}, kTrumpSelectLayer) {
  shade = false;
  trumpPnl1Title = &AddTitle(*this, rect.w);
  for (int code = 1; code <= 4; ++code) {
    // Codes 1 to 4 give x 16, 112, 208 and 304; the last button ends at 384, leaving 16 at both
    // edges of the 400 wide panel.
    float x = 16 + float(code - 1) * 96;
    ui::Button& b = Add<ui::Button>(ButtonName(code), {x, 68, 80, 110});
    b.fill = {0.93f, 0.93f, 0.88f, 1};
    b.onClick = [code] { TrumpSelectButtonClick::ClickIt(code); };
    ui::Image& icon = Add<ui::Image>(std::string(ButtonName(code)) + "Icon", {x + 10, 88, 60, 60});
    icon.texture = SuitIcon(*Suit_FromTrumpCode(code));
  }
}

void TrumpPanel1::OpenIt() {
  trumpPnl1Title->text = Tr("KOZ SEÇ", "TRUMP SELECT");
  OpenFor(0.2f);
}

void TrumpPanel1::CloseIt() { CloseFor(0.2f); }

void TrumpSelectButtonClick::ClickIt(int p) {
  TrumpPanel1* panel = TrumpPanel1::trumpPanel1;
  if (!panel) return;
  // Read before CloseIt, because a closing panel no longer counts as part of the running deal. A
  // second press during the closing finds false here and sets no trump.
  bool ofThisDeal = panel->OfRunningDeal();
  panel->CloseIt();
  if (auto* tm = TrumpManager::trumpManager; tm && ofThisDeal) tm->SetTrump(p);
}

}  // namespace fs
