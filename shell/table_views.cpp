#include "shell/table_views.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/card_art.h"
#include "engine/video.h"
#include "shell/shared/bid_manager.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/game_context.h"
#include "shell/shared/plate_light.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/trump_manager.h"
#include "shell/settings_panel.h"
#include "table/card_manager.h"

namespace fs {
namespace {

using eng::Align;
using eng::Color;
using eng::Rect;
using eng::Vec2;

constexpr Color kPlate{0.07f, 0.12f, 0.10f, 0.82f};
constexpr Color kPlateLit{0.93f, 0.73f, 0.20f, 0.95f};
constexpr Color kTextLight{0.96f, 0.95f, 0.90f, 1};
constexpr Color kTextDark{0.10f, 0.08f, 0.05f, 1};
constexpr Color kMuted{0.75f, 0.80f, 0.76f, 1};
constexpr Color kTotalPositive{0.023529412f, 1, 0, 1};  // the header total's background, 0 or more
constexpr Color kTotalNegative{1, 0, 0, 1};
constexpr Color kCell{0.16f, 0.20f, 0.18f, 0.9f};
// The trump badge's two backgrounds: light grounds on which the red suits (progressbar6) and the
// black suits (progressbar7) stand out.
constexpr Color kProgressbar6{0.99f, 0.93f, 0.84f, 1};
constexpr Color kProgressbar7{0.84f, 0.90f, 0.97f, 1};

int SuitIndex(Suit s) { return int(s); }

int ValueIndex(int value) {
  for (int i = 0; i < 5; ++i)
    if (kValuesHighToLow[size_t(i)] == value) return i;
  return 0;
}

// Where each seat's panel sits, in reference pixels. Seat 3's stands left of the middle: the card
// it plays lands high on the table, where a centred plate would hide the card's corner. Its hidden
// hand stays at the top's middle, right of the plate, where the tricks it wins fly to.
struct SeatLayout {
  Rect panel;
  Vec2 fan;  // centre of the hidden hand's fan (computer seats)
};

SeatLayout LayoutOf(int seat) {
  switch (seat) {
    case 1: return {{14, 560, 300, 146}, {}};
    case 2: return {{1066, 214, 200, 118}, {1166, 360}};
    case 3: return {{200, 6, 344, 100}, {662, 44}};
    default: return {{14, 214, 200, 118}, {114, 360}};
  }
}


void DrawAvatar(eng::DrawContext& dc, int index, Rect r) {
  index = std::clamp(index, 0, eng::kAvatarCount - 1);
  dc.video.DrawUiRect({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, {0.95f, 0.92f, 0.80f, 1}, (r.w + 4) * 0.5f);
  dc.video.DrawUiTexture(r, dc.art.avatar[index]);
}

// A computer seat's hidden hand: backs of this size, spread over at most this width (wider at the
// top seat).
constexpr float kBackWidth = 34, kBackHeight = 46;
constexpr float kFanWidth = 110, kTopFanSpread = 1.2f;
constexpr float kFanTurn = 0.8f;  // degrees a back turns per pixel off the fan's middle

// The top seat's three number cells, right of its total with a gap between.
constexpr float kTopCellWidth = 54;

constexpr float kCaptionSize = 11;
constexpr float kCaptionTop = 3;
constexpr float kCaptionHeight = 15;  // the caption's line, from the cell's top
constexpr float kCaptionMargin = 1;   // the least room left of and right of a caption

// A cell with its caption at the top and its number in the space below it; the number's size
// follows that space, so a short cell keeps the two apart.
void DrawNumberCell(eng::DrawContext& dc, Rect r, std::string_view title, std::string_view value, bool lit) {
  dc.video.DrawUiRect(r, lit ? Color{0.22f, 0.62f, 0.25f, 0.95f} : kCell, 6);
  // A caption wider than the cell less its margins ("TOPLAM" in a narrow cell) is set smaller.
  float captionSize = kCaptionSize;
  float captionWidth = dc.video.MeasureText(title, kCaptionSize, true).x;
  float room = r.w - 2 * kCaptionMargin;
  if (captionWidth > room && captionWidth > 0) captionSize = kCaptionSize * room / captionWidth;
  dc.video.DrawUiText(title, {r.x + r.w * 0.5f, r.y + kCaptionTop}, captionSize, kMuted, Align::Center, Align::Start,
                      true);
  float below = r.h - kCaptionHeight;
  float size = std::min(19.0f, below * 0.62f);
  dc.video.DrawUiText(value, {r.x + r.w * 0.5f, r.y + kCaptionHeight + below * 0.5f}, size, kTextLight, Align::Center,
                      Align::Center, true);
}

}  // namespace

eng::Rect SeatsView_Plate(int seat) { return LayoutOf(seat).panel; }

eng::Rect SeatsView_FanBounds(int seat) {
  SeatLayout l = LayoutOf(seat);
  float spread = kFanWidth * 0.5f * (seat == 3 ? kTopFanSpread : 1.0f);
  // The outermost backs turn the most: their corners reach farther than an unturned back's.
  float turn = kFanWidth * 0.5f * kFanTurn * eng::kDegToRad;
  float halfW = kBackWidth * 0.5f * std::cos(turn) + kBackHeight * 0.5f * std::sin(turn);
  float halfH = std::max(kBackHeight * 0.5f, kBackWidth * 0.5f * std::sin(turn) + kBackHeight * 0.5f * std::cos(turn));
  return {l.fan.x - spread - halfW, l.fan.y - halfH, 2 * (spread + halfW), 2 * halfH};
}

void FeltView::Draw(eng::DrawContext& dc) const {
  const SetBackground* set = SetBackground::setBackground;
  int background = std::clamp(set ? set->background : Prefs_GetInt(keys::kBackground), 1, eng::kFeltCount);
  dc.video.DrawUiTexture({0, 0, eng::Video::kRefWidth, eng::Video::kRefHeight}, dc.art.felt[background - 1]);
}

void CardsView::Draw(eng::DrawContext& dc) const {
  const CardManager* cm = CardManager::cardManager;
  if (!cm) return;
  const eng::World& w = world();
  struct Item {
    float z;
    int order;
    eng::ObjectId id;
    int card;
  };
  std::vector<Item> items;
  items.reserve(kDeckSize);
  const auto& all = cm->AllCards();
  for (int i = 0; i < kDeckSize; ++i) {
    eng::ObjectId o = all[size_t(i)];
    if (!w.IsActive(o)) continue;
    eng::Vec3 s = w.LocalScale(o);
    if (s.x == 0 || s.y == 0) continue;
    items.push_back({w.Position(o).z, i, o, i});
  }
  // Painter's order: farther (larger z) first; equal depths keep deck order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z > b.z; });
  const auto& deck = Deck_Standard();
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& it = items[k];
    // Of cards stacked exactly on top of each other back up (the deck between deals), only the
    // top one can be seen.
    if (k + 1 < items.size()) {
      eng::ObjectId next = items[k + 1].id;
      if (w.Position(next) == w.Position(it.id) && w.LocalRotation(next) == w.LocalRotation(it.id) &&
          w.LocalScale(next) == w.LocalScale(it.id) && w.LocalRotation(it.id) == kCardBackUp)
        continue;
    }
    Card c = deck[size_t(it.card)];
    dc.video.DrawWorldQuad(dc.camera, w.WorldMatrix(it.id), kCardMeshWidth, kCardMeshHeight,
                           dc.art.face[SuitIndex(c.suit)][ValueIndex(c.value)], dc.art.back);
  }
}

void SeatsView::Draw(eng::DrawContext& dc) const {
  CardManager* cm = CardManager::cardManager;
  BidManager* bm = BidManager::bidManager;
  for (int seat = 1; seat <= 4; ++seat) {
    SeatLayout l = LayoutOf(seat);
    Rect p = l.panel;
    bool lit = PlateLight::plateLit[size_t(seat - 1)];
    dc.video.DrawUiRect({p.x - 3, p.y - 3, p.w + 6, p.h + 6}, lit ? kPlateLit : Color{0, 0, 0, 0.35f}, 14);
    dc.video.DrawUiRect(p, kPlate, 12);
    float avatar = seat == 3 ? 56 : 60;
    // The header's names, avatars and totals, as the match controller last showed them.
    StartTheGame* game = StartTheGame::startTheGame;
    size_t i = size_t(seat - 1);
    DrawAvatar(dc, game ? Avatar_Picture(game->pAvatar[i]) : 0, {p.x + 10, p.y + 10, avatar, avatar});
    // A long name is cut at the plate's edge.
    float nameX = p.x + avatar + 22;
    std::string name = game ? dc.video.FitText(game->pNameTxt[i], 18, true, p.x + p.w - 10 - nameX) : std::string();
    dc.video.DrawUiText(name, {nameX, p.y + 12}, 18, lit ? kPlateLit : kTextLight, Align::Start, Align::Start, true);
    Rect totalRect{p.x + avatar + 22, p.y + 40, 76, 26};
    bool negative = game && game->pPuanNegative[i];
    dc.video.DrawUiRect(totalRect, negative ? kTotalNegative : kTotalPositive, 8);
    dc.video.DrawUiText(game ? game->pPuanTxt[i] : "0", {totalRect.x + totalRect.w * 0.5f, totalRect.y + 13}, 17, kTextDark,
                        Align::Center, Align::Center, true);
    std::string bid = bm ? bm->bidCountTxt[size_t(seat - 1)] : "0";
    std::string opened = bm ? bm->openedNumberTxt[size_t(seat - 1)] : "0";
    std::string takes = bm ? bm->takesCountTxt[size_t(seat - 1)] : "0";
    bool totalLit = bm && bm->totalLit[size_t(seat - 1)];
    if (seat == 1) {
      // The human's score row: trump, bid, declared, taken, total.
      LanguageControl* lc = LanguageControl::languageControl;
      float cx = p.x + 10, cy = p.y + 80, cw = 53, ch = 56;
      Rect trumpCell{cx, cy, cw, ch};
      dc.video.DrawUiRect(trumpCell, kCell, 6);
      dc.video.DrawUiText(lc ? lc->p1TrumpIconTxt : "", {cx + cw * 0.5f, cy + kCaptionTop}, kCaptionSize, kMuted,
                          Align::Center, Align::Start, true);
      // The badge: its background, and on it the trump's icon once trump is named.
      if (TrumpManager* tm = TrumpManager::trumpManager) {
        Rect badge{cx + cw * 0.5f - 19, cy + kCaptionHeight + 2, 38, 36};
        dc.video.DrawUiRect(badge, tm->badgeBg == 7 ? kProgressbar7 : kProgressbar6, 8);
        if (tm->badgeShown)
          dc.video.DrawUiTexture({badge.x + 4, badge.y + 3, 30, 30}, dc.art.suitIcon[SuitIndex(tm->trump)]);
      }
      std::string taken = bm ? bm->p1TakenNumberTxt : "0";
      DrawNumberCell(dc, {cx + (cw + 4) * 1, cy, cw, ch}, lc ? lc->p1TenderTitle : "", bid, false);
      DrawNumberCell(dc, {cx + (cw + 4) * 2, cy, cw, ch}, lc ? lc->p1OpenedNumberTitle : "", opened, false);
      DrawNumberCell(dc, {cx + (cw + 4) * 3, cy, cw, ch}, lc ? lc->p1TakenNumberTitle : "", taken, false);
      DrawNumberCell(dc, {cx + (cw + 4) * 4, cy, cw, ch}, lc ? lc->p1TakesCountTitle : "", takes, totalLit);
    } else {
      float cy = p.y + (seat == 3 ? 72 : 78);
      if (seat == 3) {
        // The top seat is flatter: its numbers stand beside the total.
        float cw = kTopCellWidth, x0 = p.x + p.w - 8 - 3 * (cw + 4);
        DrawNumberCell(dc, {x0, p.y + 52, cw, 40}, Tr("İHALE", "TENDER"), bid, false);
        DrawNumberCell(dc, {x0 + (cw + 4), p.y + 52, cw, 40}, Tr("AÇILAN", "OPENED"), opened, false);
        DrawNumberCell(dc, {x0 + (cw + 4) * 2, p.y + 52, cw, 40}, Tr("TOPLAM", "TOTAL"), takes, totalLit);
      } else {
        float cw = 58;
        DrawNumberCell(dc, {p.x + 8, cy - 6, cw, 40}, Tr("İHALE", "TENDER"), bid, false);
        DrawNumberCell(dc, {p.x + 8 + (cw + 4), cy - 6, cw, 40}, Tr("AÇILAN", "OPENED"), opened, false);
        DrawNumberCell(dc, {p.x + 8 + (cw + 4) * 2, cy - 6, cw, 40}, Tr("TOPLAM", "TOTAL"), takes, totalLit);
      }
      // The hidden hand, as a small fan of backs: one per card still held.
      if (cm) {
        int n = int(cm->Hand(seat).size());
        float step = n > 1 ? std::min(6.0f, kFanWidth / float(n)) : 0;
        float start = -step * float(n - 1) * 0.5f;
        for (int i = 0; i < n; ++i) {
          float off = start + step * float(i);
          float x = l.fan.x + off * (seat == 3 ? kTopFanSpread : 1.0f);
          Rect r{x - kBackWidth * 0.5f, l.fan.y - kBackHeight * 0.5f, kBackWidth, kBackHeight};
          dc.video.DrawUiTexture(r, dc.art.back, {1, 1, 1, 1}, off * kFanTurn);
        }
      }
    }
  }
}

}  // namespace fs
