/*
 * Builds and draws the daily gift panel, opens it on the stored window and pays out a day when its
 * button is clicked. The stored settings hold the marks, the dates and the balance; the widgets
 * are a picture of them, made afresh at each opening and then changed by clicks. A click stores
 * the payment first and then sets the gold manager's counters, which read the balance back from
 * the store and write into this panel's labels. The bonus banner is no widget: its scale lives on
 * a separate object that the bonus sequence animates and the panel's draw callback reads.
 */
#include "match/give_gold_daily_panel.h"

#include <span>
#include <string>

#include "engine/kv_store.h"
#include "match/gold_manager.h"
#include "match/rules/daily_gift.h"
#include "platform/local_clock.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"

namespace fs {
namespace {

// Layout, in the panel's pixels.
constexpr eng::Rect kPanelRect{170, 126, 940, 440};
constexpr eng::Rect kGoldPill{330, 20, 280, 60};
constexpr float kCardW = 116, kCardH = 300, kCardGap = 12, kCardTop = 100;
// Centres the row of seven cards: (940 - 812 - 72) / 2 leaves 28 pixels on either side, so day 1
// starts at x = 28 and day 7 at 796.
constexpr float kCardLeft = (kPanelRect.w - 7 * kCardW - 6 * kCardGap) * 0.5f;
// The bonus banner: a ribbon across the panel's bottom edge, under the day cards.
constexpr eng::Rect kBanner{220, 408, 500, 80};
// Opaque, so that the frame behind a card shows only round its edge.
constexpr eng::Color kCardFill{0.065f, 0.10f, 0.086f, 1};
constexpr eng::Color kLastCardFill{0.21f, 0.18f, 0.08f, 1};
constexpr eng::Color kTextOff{0.7f, 0.7f, 0.7f, 1};

float CardX(int k) { return kCardLeft + float(k - 1) * (kCardW + kCardGap); }

std::string Number(int32_t v) { return std::to_string(v); }

}  // namespace

// Must run before any other method here, since they use the widget pointers without checking them.
// Labels stay without text and the day buttons disabled until OpenIt reads the stored window.
void GiveGoldDailyPanel::Build(ui::Panel& panel) {
  giveGoldDailyPnl = &panel;
  panel.rect = kPanelRect;
  extraGoldBg = world().Create("extraGoldBg");
  world().SetLocalScale(extraGoldBg, {0, 0, 0});

  ui::Box& pill = panel.Add<ui::Box>("giveGoldDailyPnlGoldBg", kGoldPill);
  pill.fill = {0.05f, 0.09f, 0.07f, 0.95f};
  pill.radius = kGoldPill.h * 0.5f;
  // The text starts one pill height in from the left end, which leaves that round end free for the
  // coin drawn in drawExtra.
  giveGoldDailyPnlGoldCountTxt =
      &panel.Add<ui::Label>("giveGoldDailyPnlGoldCountTxt", {kGoldPill.x + kGoldPill.h, kGoldPill.y,
                                                             kGoldPill.w - kGoldPill.h - 12, kGoldPill.h});
  giveGoldDailyPnlGoldCountTxt->size = 34;
  giveGoldDailyPnlGoldCountTxt->bold = true;
  giveGoldDailyPnlGoldCountTxt->color = ui::style::kTitle;

  for (int k = 1; k <= 7; ++k) {
    size_t i = size_t(k - 1);
    float x = CardX(k);
    std::string n = std::to_string(k);
    // The frame is 4 pixels larger than the card on every side and is added before it, so that the
    // card covers its middle and leaves a border.
    ui::Box& frame = panel.Add<ui::Box>("giveGoldDailyPnlFrame" + n, {x - 4, kCardTop - 4, kCardW + 8, kCardH + 8});
    frame.fill = ui::style::kPanelBorder;
    frame.radius = 18;
    frame.visible = false;
    dayFrame[i] = &frame;
    ui::Box& card = panel.Add<ui::Box>("giveGoldDailyPnlCard" + n, {x, kCardTop, kCardW, kCardH});
    card.fill = kCardFill;
    card.radius = 14;
    if (k == 7) card.fill = kLastCardFill;  // the day that completes the window

    ui::Label& title = panel.Add<ui::Label>("giveGoldDailyPnlTitleTxt" + n, {x, kCardTop + 10, kCardW, 36});
    title.size = 22;
    title.bold = true;
    title.color = ui::style::kTitle;
    giveGoldDailyPnlTitleTxt[i] = &title;

    ui::Label& amount = panel.Add<ui::Label>("giveGoldDailyPnlCounttTxt" + n, {x, kCardTop + 150, kCardW, 44});
    amount.size = 30;
    amount.bold = true;
    giveGoldDailyPnlCounttTxt[i] = &amount;

    ui::Button& button = panel.Add<ui::Button>("giveGoldDailyPnlBtn" + n, {x + 8, kCardTop + 224, kCardW - 16, 56});
    button.interactable = false;
    giveGoldDailyPnlBtn[i] = &button;
    // The button's label is a label of its own over it.
    ui::Label& label = panel.Add<ui::Label>("giveGoldDailyPnlBtn" + n + "Txt", button.rect);
    label.size = 20;
    label.bold = true;
    label.color = kTextOff;
    giveGoldDailyPnlBtnTxt[i] = &label;
  }

  closeBtn = &panel.Add<ui::Button>("close", {kPanelRect.w - 56, 12, 44, 44});
  closeBtn->text = "X";
  closeBtn->fill = ui::style::kButtonAlt;
  closeBtn->radius = 22;

  // The callback keeps a pointer to this component, which must therefore outlive the panel's
  // drawing. Whether a day is taken is judged by its label's text, so the strings compared here
  // must stay the same as those written by OpenIt and GoldManager::WriteText; otherwise the
  // dimming and the tick disappear.
  panel.drawExtra = [this](eng::DrawContext& dc, ui::Vec2 o) {
    // A day shows as taken from the moment its label says so.
    auto Taken = [this](int k) { return giveGoldDailyPnlBtnTxt[size_t(k - 1)]->text == Tr("ALINDI", "TAKEN"); };
    Gold_DrawCoin(dc.video, {o.x + kGoldPill.x + kGoldPill.h * 0.5f, o.y + kGoldPill.y + kGoldPill.h * 0.5f},
                  kGoldPill.h * 0.5f - 7);
    for (int k = 1; k <= 7; ++k) {
      float cx = o.x + CardX(k) + kCardW * 0.5f, cy = o.y + kCardTop + 102;
      struct Coin {
        float dx, dy, r;
      };
      // One coin a day, a small pile for the last.
      static constexpr Coin kOne[] = {{0, 0, 32}};
      static constexpr Coin kPile[] = {{-16, 8, 26}, {16, 8, 26}, {0, -12, 28}};
      std::span<const Coin> coins = k == 7 ? std::span<const Coin>(kPile) : std::span<const Coin>(kOne);
      bool taken = Taken(k);
      // Each coin is dimmed before the next is drawn. In the pile the front coin then covers the
      // shade of those behind it, and no coin is darkened by an earlier one's shade.
      for (const Coin& c : coins) {
        Gold_DrawCoin(dc.video, {cx + c.dx, cy + c.dy}, c.r);
        if (taken)  // a taken day's coins are dimmed
          dc.video.DrawUiRect({cx + c.dx - c.r - 1, cy + c.dy - c.r - 1, 2 * c.r + 2, 2 * c.r + 2},
                              {0.09f, 0.14f, 0.12f, 0.62f}, c.r + 1);
      }
      // Drawn after the loop, so that the tick lies over the whole pile.
      if (taken)
        dc.video.DrawUiText("\u2713", {cx, cy}, 44, {0.45f, 0.90f, 0.45f, 1}, eng::Align::Center, eng::Align::Center,
                            true);
    }
    float s = BannerScale();
    // Leaves before the transform is pushed, so push and pop stay paired. Anything drawn after
    // this point would be missing while the banner is hidden.
    if (s <= 0.001f) return;
    eng::Rect b{o.x + kBanner.x, o.y + kBanner.y, kBanner.w, kBanner.h};
    // Scales about the banner's centre, so it grows outward from its middle.
    dc.video.PushUiTransform({b.x + b.w * 0.5f, b.y + b.h * 0.5f}, s);
    dc.video.DrawUiRect({b.x - 4, b.y - 4, b.w + 8, b.h + 8}, ui::style::kPanelBorder, b.h * 0.5f + 4);
    dc.video.DrawUiRect(b, {0.55f, 0.18f, 0.16f, 1}, b.h * 0.5f);
    Gold_DrawCoin(dc.video, {b.x + 70, b.y + b.h * 0.5f}, 30);
    Gold_DrawCoin(dc.video, {b.x + b.w - 70, b.y + b.h * 0.5f}, 30);
    std::string bonus = Number(kGiftBonusGold);
    bonus.insert(bonus.begin(), '+');
    dc.video.DrawUiText(bonus, {b.x + b.w * 0.5f, b.y + b.h * 0.5f}, 50, ui::style::kTitle,
                        eng::Align::Center, eng::Align::Center, true);
    dc.video.PopUiTransform();
  };
}

// Changes the button, its label's colour and the frame together, but neither the label's text nor
// the stored mark. A day outside 1..7 is ignored.
void GiveGoldDailyPanel::SetDayInteractable(int k, bool on) {
  if (k < 1 || k > 7) return;
  size_t i = size_t(k - 1);
  giveGoldDailyPnlBtn[i]->interactable = on;
  giveGoldDailyPnlBtnTxt[i]->color = on ? ui::style::kText : kTextOff;
  dayFrame[i]->visible = on;
  eng::Redraw_Request();
}

// A banner object that no longer exists counts as hidden. Reading x is enough because the scale is
// set equally on all axes.
float GiveGoldDailyPanel::BannerScale() const {
  return world().IsValid(extraGoldBg) ? world().LocalScale(extraGoldBg).x : 0.0f;
}

// The order matters: a new window has to be stored before the loops below, which read the dates
// and marks back from the settings.
void GiveGoldDailyPanel::OpenIt() {
  GoldManager* gm = GoldManager::goldManager;
  // While a bonus waits to be shown, the manager's figure leaves it out; without a manager the
  // stored balance is shown as it is.
  giveGoldDailyPnlGoldCountTxt->text = Number(gm ? gm->BalanceShown() : Prefs_GetInt(keys::kGoldCount));

  // A window whose seventh day has passed (or cannot be read) gives way to one that starts now.
  std::time_t now = eng::LocalClock_Now();
  if (DailyGift_NewWindowDue(Prefs_GetString(keys::kGiveGoldDailyDtm[6]), now)) {
    std::array<std::string, kGiftDays> dates = DailyGift_NewWindow(now);
    // Marks and dates go out in one batch, so that new dates are not left beside the old window's
    // marks.
    eng::KvStore::Batch window;
    for (size_t i = 0; i < size_t(kGiftDays); ++i)
      window.SetInt(keys::kGiveGoldDaily[i], 0).SetString(keys::kGiveGoldDailyDtm[i], dates[i]);
    Prefs().Apply(window);
  }

  for (int k = 1; k <= 7; ++k) SetDayInteractable(k, false);
  now = eng::LocalClock_Now();
  for (int k = 1; k <= 7; ++k) {
    size_t i = size_t(k - 1);
    SetDayInteractable(k, DailyGift_Takeable(Prefs_GetString(keys::kGiveGoldDailyDtm[i]),
                                             Prefs_GetInt(keys::kGiveGoldDaily[i]), now));
  }

  static constexpr std::string_view kTitlesTr[7] = {"1. GÜN", "2. GÜN", "3. GÜN", "4. GÜN",
                                                    "5. GÜN", "6. GÜN", "7. GÜN"};
  static constexpr std::string_view kTitlesEn[7] = {"1. DAY", "2. DAY", "3. DAY", "4. DAY",
                                                    "5. DAY", "6. DAY", "7. DAY"};
  for (size_t i = 0; i < 7; ++i) {
    giveGoldDailyPnlTitleTxt[i]->text = Tr(kTitlesTr[i], kTitlesEn[i]);
    // The text follows the stored mark alone. A day that is not taken reads TAKE with its full
    // amount even while its button is disabled.
    bool taken = Prefs_GetInt(keys::kGiveGoldDaily[i]) != 0;
    giveGoldDailyPnlBtnTxt[i]->text = taken ? Tr("ALINDI", "TAKEN") : Tr("AL", "TAKE");
    giveGoldDailyPnlCounttTxt[i]->text = taken ? "0" : Number(kGiftDayGold);
  }
  eng::Redraw_Request();
  SetPanel::OpenPanel(giveGoldDailyPnl, 0.2f);
}

void GiveGoldDailyPanel::CloseIt() { SetPanel::ClosePanel(giveGoldDailyPnl, 0.2f); }

void GiveGoldDailyPnlCloseButtonClick::ClickIt() { Required(GiveGoldDailyPanel::giveGoldDailyPanel).CloseIt(); }

void GiveGoldDailyButtonClick::ClickIt(int p) {
  // Also keeps the index p - 1 within the arrays below.
  if (p < 1 || p > kGiftDays) return;
  GoldManager& gm = Required(GoldManager::goldManager);
  GiveGoldDailyPanel& panel = Required(GiveGoldDailyPanel::giveGoldDailyPanel);
  std::array<int32_t, kGiftDays> taken{};
  // Marks and balance are read before the write, so day p still counts as untaken here and is
  // passed on separately.
  for (size_t i = 0; i < taken.size(); ++i) taken[i] = Prefs_GetInt(keys::kGiveGoldDaily[i]);
  int32_t balance = Prefs_GetInt(keys::kGoldCount);
  GiftPayment pay = DailyGift_Take(balance, taken, p);

  // The day's mark, its 1000 and a completed window's bonus: one write, all or nothing.
  eng::KvStore::Batch take;
  take.SetInt(keys::kGoldCount, pay.afterBonus).SetInt(keys::kGiveGoldDaily[size_t(p - 1)], 1);
  Gold_Apply(take);

  // The count starts from the balance before this payment, and is set before the new bonus joins
  // pendingBonus. Example: with 6000 gold, a seventh day completing the window stores 14000 and
  // leaves 7000 pending; the panel counts from 6000 to 7000, and the bonus sequence later goes on
  // to 14000.
  gm.cntFloat3 = float(balance - gm.pendingBonus);
  gm.pendingBonus += pay.afterBonus - pay.afterDay;
  // BalanceShown reads the store, so this and the counter's target are right only after Gold_Apply
  // and the pendingBonus update.
  gm.SetCnt(float(gm.BalanceShown()));
  gm.GoldCountCounter3();

  // Disabling the button is what stops a second click from paying the same day again, as nothing
  // above checks the day's mark.
  panel.SetDayInteractable(p, false);
  gm.cntFloat2 = float(kGiftDayGold);
  gm.WriteText(p);
  // Set before the countdown starts, because SetCnt2 writes to the label of day p1; an old value
  // would send the numbers to another day's card.
  gm.p1 = p;
  gm.GoldCountCounter2();

  // The seventh day with all the others taken (isAllDone, now that its mark is stored).
  if (pay.bonus) Game_Sequences().Start(gm.enumerator(), object());
}

}  // namespace fs
