/*
 * Builds and drives the panel that pages through the four seats' declared combinations. BuildPage
 * creates the widgets and keeps pointers to them; until it has run, the reset and fill methods
 * skip the parts that need a page. The values live in texts as strings, and ShowIt copies one
 * seat's ten strings into the rows but recolours only the rows that hold something, so ResetIt1
 * has to blank the page first. The next and previous buttons do both around a step of showPlyr.
 * The close button turns trick play on, provided the panel belongs to the running deal.
 */
#include "auction/show_hand.h"

#include <algorithm>
#include <vector>

#include "common/game_observer.h"
#include "engine/card_art.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"

namespace fs {
namespace {

using ui::Rect;

constexpr int kShowHandLayer = 1110;  // behind the trump panel that may open with it
constexpr ui::Color kWhite{1, 1, 1, 1};
constexpr ui::Color kBlack{0, 0, 0, 1};
constexpr ui::Color kBadge{0.80f, 0.16f, 0.14f, 1};
constexpr ui::Color kMuted{0.75f, 0.80f, 0.76f, 1};
constexpr ui::Color kTotalGround{0.03f, 0.06f, 0.05f, 1};

// The page: a header with the seat, then the ten rows in two columns of five.
constexpr float kRowsTop = 76;
// A row 50 high in a pitch of 56 leaves a gap of 6. The fifth row starts at 76 + 4 * 56 = 300 and
// ends at 350, inside the panel's height of 362.
constexpr float kRowPitch = 56;
constexpr float kRowHeight = 50;
// Rows are 388 wide, so the columns end at 404 and 804, which leaves 16 free at both sides of the
// 820 wide panel.
constexpr float kColumnX[2] = {16, 416};
constexpr float kCardW = 32, kCardH = 46;

struct RowPlace {
  Category category;
  int column;
  int line;
};
// Each category must stand here exactly once: BuildPage makes a row's widgets from this table, and
// ResetIt1 dereferences them for every category index.
constexpr RowPlace kRows[kCategoryCount] = {
    {Category::As, 0, 0},           {Category::King, 0, 1},         {Category::Quin, 0, 2},
    {Category::Jack, 0, 3},         {Category::Trump, 0, 4},        {Category::HeartsMary, 1, 0},
    {Category::SpadesMary, 1, 1},   {Category::DiamondsMary, 1, 2}, {Category::ClubsMary, 1, 3},
    {Category::Finik, 1, 4},
};

// The position of a card value in kValuesHighToLow, used as the second index into the face
// pictures. A value that is not in the list gives 0, the same as the first one.
int ValueIndex(int value) {
  for (int i = 0; i < 5; ++i)
    if (kValuesHighToLow[size_t(i)] == value) return i;
  return 0;
}

// The card is captured by value, so the function stays usable after the vector it came from is
// gone.
std::function<eng::TextureId(const eng::CardArt&)> Face(Card c) {
  return [c](const eng::CardArt& art) { return art.face[int(c.suit)][ValueIndex(c.value)]; };
}

// Hearts is the answer for HeartsMary and also for a category that is no marriage, so BuildPage
// asks IsMarriage first.
Suit MarriageSuit(Category c) {
  switch (c) {
    case Category::SpadesMary: return Suit::Spades;
    case Category::DiamondsMary: return Suit::Diamonds;
    case Category::ClubsMary: return Suit::Clubs;
    default: return Suit::Hearts;
  }
}

bool IsMarriage(Category c) {
  return c == Category::HeartsMary || c == Category::SpadesMary || c == Category::DiamondsMary ||
         c == Category::ClubsMary;
}

// The cards a row stands for (the trump run's are drawn separately, in the trump suit).
std::vector<Card> RowCards(Category c) {
  auto four = [](int8_t v) {
    return std::vector<Card>{{Suit::Hearts, v}, {Suit::Spades, v}, {Suit::Diamonds, v}, {Suit::Clubs, v}};
  };
  switch (c) {
    case Category::As: return four(11);
    case Category::King: return four(4);
    case Category::Quin: return four(3);
    case Category::Jack: return four(2);
    case Category::Finik: return {{Suit::Spades, 3}, {Suit::Diamonds, 2}};
    case Category::Trump: return {};
    // Only the four marriages get here: ClubsMary gives clubs 4 and clubs 3, the values of the
    // King and Quin rows.
    default: return {{MarriageSuit(c), 4}, {MarriageSuit(c), 3}};
  }
}

std::string StoredName(int seat) {
  return Prefs_GetString(keys::Name(seat));
}

// The seat's avatar, the same face its plate on the table shows.
int StoredAvatar(int seat) {
  return Avatar_Picture(Prefs_GetInt(keys::Avatar(seat)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The page

void ShowHandManager::BuildPage(ShowHandPanel& p) {
  previousBtn = &p.Add<ui::Button>("previous", {16, 10, 50, 50});
  previousBtn->text = "\xE2\x97\x80";  // a left-pointing triangle
  previousBtn->textSize = 22;
  previousBtn->onClick = [] { ShowHandPreviousButton::ClickIt(); };

  ui::Box& ring = p.Add<ui::Box>("avatarRing", {78, 7, 56, 56});
  ring.fill = {0.95f, 0.92f, 0.80f, 1};
  ring.radius = 28;
  playerAvatar = &p.Add<ui::Image>("avatar", {80, 9, 52, 52});
  // The index is read when the function is called, not now, so ShowIt changes the picture by
  // setting avatarIndex and requesting a redraw.
  playerAvatar->texture = [this](const eng::CardArt& art) { return art.avatar[avatarIndex]; };

  playerNameTxt = &p.Add<ui::Label>("name", {146, 7, 330, 56});
  playerNameTxt->h = ui::Align::Start;
  playerNameTxt->size = 24;
  playerNameTxt->bold = true;
  playerNameTxt->fit = true;
  playerNameTxt->color = ui::style::kTitle;

  nextBtn = &p.Add<ui::Button>("next", {490, 10, 50, 50});
  nextBtn->text = "\xE2\x96\xB6";  // a right-pointing triangle
  nextBtn->textSize = 22;
  nextBtn->onClick = [] { ShowHandNextButton::ClickIt(); };

  ui::Box& totalGround = p.Add<ui::Box>("totalBg", {566, 8, 160, 54});
  totalGround.fill = kTotalGround;
  totalGround.radius = 10;
  playerTotalTitle = &p.Add<ui::Label>("totalTitle", {566, 11, 160, 16});
  playerTotalTitle->size = 12;
  playerTotalTitle->bold = true;
  playerTotalTitle->color = kMuted;
  playerTotalTxt = &p.Add<ui::Label>("total", {566, 26, 160, 34});
  playerTotalTxt->size = 26;
  playerTotalTxt->bold = true;

  ui::Button& close = p.Add<ui::Button>("close", {748, 10, 56, 50});
  close.text = "\xE2\x9C\x95";  // a multiplication x
  close.textSize = 24;
  close.fill = ui::style::kButtonAlt;
  close.onClick = [] { ShowHandCloseButton::ClickIt(); };

  ui::Box& rule = p.Add<ui::Box>("rule", {16, 68, 788, 2});
  rule.fill = {0.93f, 0.73f, 0.20f, 0.45f};
  rule.radius = 0;

  for (const RowPlace& r : kRows) {
    const size_t c = size_t(r.category);
    const std::string name(Category_Name(r.category));
    float x0 = kColumnX[r.column], y = kRowsTop + float(r.line) * kRowPitch;
    ui::Box& ground = p.Add<ui::Box>(name + "Row", {x0, y, 388, kRowHeight});
    ground.fill = {1, 1, 1, 0.05f};
    ground.radius = 8;

    std::vector<Card> cards = RowCards(r.category);
    if (r.category == Category::Trump) {
      static const char* runNames[5] = {"trumpAs", "trumpTeen", "trumpKing", "trumpQuin", "trumpJack"};
      for (int i = 0; i < 5; ++i) {
        int8_t v = int8_t(kValuesHighToLow[size_t(i)]);
        ui::Image& card = p.Add<ui::Image>(runNames[i], {x0 + 6 + float(i) * 24, y + 2, kCardW, kCardH});
        // trumpRunSuit is read at each call, so the same five images follow the trump from deal to
        // deal; v is copied because the loop's variable is gone by then.
        card.texture = [this, v](const eng::CardArt& art) { return art.face[int(trumpRunSuit)][ValueIndex(v)]; };
      }
    } else {
      // Cards are 32 wide. Four at a step of 28 overlap and end at 6 + 3 * 28 + 32 = 122, short of
      // the value box at 142. Two at a step of 34 end at 72, which leaves room for the suit icon
      // at 80.
      float step = cards.size() > 2 ? 28 : 34;
      for (size_t i = 0; i < cards.size(); ++i) {
        ui::Image& card =
            p.Add<ui::Image>(name + "Card" + std::to_string(i), {x0 + 6 + float(i) * step, y + 2, kCardW, kCardH});
        card.texture = Face(cards[i]);
      }
      // A marriage row names its suit large: the small cards' pips alone are hard to tell apart.
      if (IsMarriage(r.category)) {
        ui::Image& icon = p.Add<ui::Image>(name + "Suit", {x0 + 80, y + 10, 30, 30});
        Suit suit = MarriageSuit(r.category);
        icon.texture = [suit](const eng::CardArt& art) { return art.suitIcon[int(suit)]; };
      }
    }

    // Stored by category and not by place in kRows, so that index c means the same row here and in
    // texts.
    rowBg[c] = &p.Add<ui::Box>(name + "TxtBg", {x0 + 142, y + 5, 168, 40});
    rowBg[c]->radius = 8;
    valueTxt[c] = &p.Add<ui::Label>(name + "Txt", {x0 + 142, y + 5, 168, 40});
    valueTxt[c]->size = 22;
    valueTxt[c]->bold = true;
    badgeBg[c] = &p.Add<ui::Box>(name + "TxtBg1", {x0 + 320, y + 8, 58, 34});
    badgeBg[c]->fill = kBadge;
    badgeBg[c]->radius = 17;
    badgeTxt[c] = &p.Add<ui::Label>(name + "Txt1", {x0 + 320, y + 8, 58, 34});
    badgeTxt[c]->size = 18;
    badgeTxt[c]->bold = true;
  }
  // Has to come last, because it writes through the pointers stored above. It also sets all the
  // texts to "0", so the page must be built before a deal's values are counted.
  ResetIt();
}

void ShowHandManager::ResetIt1() {
  // This one pointer stands for the whole page: it is null until BuildPage has run.
  if (!playerTotalTxt) return;
  static const std::string kNone = "0";
  playerTotalTxt->text = kNone;
  playerNameTxt->text.clear();
  avatarIndex = 0;
  for (size_t c = 0; c < size_t(kCategoryCount); ++c) {
    // These lines undo what ShowIt does to a row that has a value. A further change of look made
    // there needs its counterpart here, or it would carry over to the next seat.
    rowBg[c]->fill = btnTxtSp;
    badgeBg[c]->visible = false;
    badgeTxt[c]->visible = false;
    valueTxt[c]->text = kNone;
    valueTxt[c]->color = kWhite;
  }
  trumpRunSuit = Suit::Hearts;
  eng::Redraw_Request();
}

void ShowHandManager::ResetIt() {
  // The texts are cleared even when there is no page yet. showPlyr is left alone; SetTrump puts it
  // back to 1 itself.
  for (auto& seat : texts) seat.fill("0");
  if (!previousBtn) return;
  previousBtn->visible = false;
  nextBtn->visible = true;
  ResetIt1();
}

void ShowHandManager::ShowIt(int plyr) {
  Suit trump = TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Hearts;
  if (plyr >= 1 && plyr <= 4 && playerTotalTxt) {
    playerTotalTitle->text = LanguageControl::languageControl ? LanguageControl::languageControl->p1OpenedNumberTitle
                                                               : std::string(Tr("AÇILAN", "OPENED"));
    // The total is BidManager's own text for the seat, not a sum of the rows below.
    playerTotalTxt->text = BidManager::bidManager ? BidManager::bidManager->openedNumberTxt[size_t(plyr - 1)] : "0";
    playerNameTxt->text = StoredName(plyr);
    avatarIndex = StoredAvatar(plyr);
    for (size_t c = 0; c < size_t(kCategoryCount); ++c) {
      const std::string& value = texts[size_t(plyr - 1)][c];
      valueTxt[c]->text = value;
      // The row keeps the blank look from ResetIt1. Without that reset, the colours and badge of
      // the seat shown before would remain.
      if (value == "0") continue;
      valueTxt[c]->color = kBlack;
      rowBg[c]->fill = progressbar4Sp;
      badgeBg[c]->visible = true;
      badgeTxt[c]->visible = true;
      int points = std::atoi(value.c_str());
      std::string_view badge = Declared_Badge(Category(c), points, trump);
      // A value the row does not hold leaves the badge as it was.
      if (!badge.empty()) badgeTxt[c]->text = std::string(badge);
    }
  }
  // Set for any plyr, as the trump run is drawn in the same suit on every page.
  trumpRunSuit = trump;
  eng::Redraw_Request();
}

// ---------------------------------------------------------------------------------------------
// The panel and its buttons

ShowHandPanel::ShowHandPanel() : AuctionPanel("showHandPnl", Rect{230, 112, 820, 362}, kShowHandLayer) {}

void ShowHandPanel::OpenIt() { OpenFor(0.3f); }
void ShowHandPanel::CloseIt() { CloseFor(0.1f); }

void ShowHandNextButton::ClickIt() {
  ShowHandManager& m = Required(ShowHandManager::showHandManager);
  // Blanks the page first, since ShowIt does not clear the previous seat's highlights. The button
  // needs a built page, as it uses the page buttons unchecked. From seat 3 the step leads to 4,
  // where the next button disappears.
  m.ResetIt1();
  if (m.showPlyr <= 3) {
    ++m.showPlyr;
    m.ShowIt(m.showPlyr);
  }
  m.previousBtn->visible = true;
  if (m.showPlyr == 4) m.nextBtn->visible = false;
}

void ShowHandPreviousButton::ClickIt() {
  ShowHandManager& m = Required(ShowHandManager::showHandManager);
  m.ResetIt1();
  if (m.showPlyr > 1) {
    --m.showPlyr;
    m.ShowIt(m.showPlyr);
  }
  // Any step back leaves a later seat to go to, so next returns; from seat 2 the step leads to 1
  // and previous disappears.
  m.nextBtn->visible = true;
  if (m.showPlyr == 1) m.previousBtn->visible = false;
}

void ShowHandCloseButton::ClickIt() {
  ShowHandPanel* panel = ShowHandPanel::showHandPanel;
  if (!panel) return;
  // Asked before closing, so the answer is about the panel as it stood open. A panel that is not
  // of the running deal just closes and starts no play.
  bool ofThisDeal = panel->OfRunningDeal();
  panel->CloseIt();
  StartTheGame* game = StartTheGame::startTheGame;
  if (!ofThisDeal || !game) return;
  // Set before the observer is told, so an observer that looks at the game finds trick play
  // already on.
  game->gameState = true;
  BidManager* bm = BidManager::bidManager;
  if (GameObserver* o = Game_Observer(); o && bm)
    o->OnTrickPlayStart(TrumpManager::trumpManager ? TrumpManager::trumpManager->trump : Suit::Hearts,
                        bm->tenderPlayer, bm->tenderCount);
  eng::Redraw_Request();
}

}  // namespace fs
