#include "match/match_scene.h"

#include "match/bet_panel.h"
#include "match/give_gold_daily_panel.h"
#include "match/gold_manager.h"
#include "match/match_buttons.h"
#include "shell/shared/finish_the_game.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"
#include "shell/shared/ui.h"

namespace fs {
namespace {

// A panel on an object of its own, closed.
struct PanelObject {
  eng::ObjectId object;
  ui::Panel& panel;
};
PanelObject AddPanel(eng::World& w, const char* name, int layer, bool modal) {
  eng::ObjectId o = w.Create(name);
  return {o, w.AddComponent<ui::Panel>(o, name, ui::Rect{0, 0, 100, 100}, layer, modal)};
}

}  // namespace

void MatchScene_Add(eng::World& w) {
  eng::ObjectId gold = w.Create("GoldManager");
  w.AddComponent<GoldManager>(gold);

  PanelObject toast = AddPanel(w, "notificationPnl", kLayerNotification, false);
  w.AddComponent<NotificationPanel>(toast.object).Build(toast.panel);
  PanelObject loading = AddPanel(w, "loadingPnl", kLayerLoadingPanel, true);
  w.AddComponent<LoadingPanel>(loading.object).Build(loading.panel);

  // Before the refund, which it follows.
  w.AddComponent<GoldOwed>(gold);
  w.AddComponent<ReturnTheGold>(gold);

  // The stake panel and its start button.
  PanelObject bet = AddPanel(w, "betPnl", kLayerBetPanel, true);
  BetPanel& betPanel = w.AddComponent<BetPanel>(bet.object);
  betPanel.Build(bet.panel);
  auto& start = w.AddComponent<StartANewGameButtonClick>(bet.object);
  betPanel.newAGameBtn->onClick = [&start] { start.ClickIt(); };

  // The result panel: the table of the match, and its continue and new-game buttons.
  PanelObject result = AddPanel(w, "finishPnl", kLayerFinishPanel, true);
  w.AddComponent<FinishPanel>(result.object).finishPnl = &result.panel;
  FinishTheGame& finish = Required(FinishTheGame::finishTheGame);
  finish.Build(result.panel);
  auto& next = w.AddComponent<ContinueButtonClick>(result.object);
  finish.continueBtn->onClick = [&next] { next.ClickIt(); };
  auto& again = w.AddComponent<StartNewGameButtonClick1>(result.object);
  finish.newAGameBtn->onClick = [&again] { again.ClickIt(); };

  PanelObject win = AddPanel(w, "winPnl", kLayerWinPanel, true);
  w.AddComponent<WinPanel>(win.object).Build(win.panel);

  // The daily gift: its panel, the close button, a button per day bound with its number, and
  // the gold button over the gold badge that opens it.
  PanelObject gift = AddPanel(w, "giveGoldDailyPnl", kLayerGiftPanel, true);
  GiveGoldDailyPanel& giftPanel = w.AddComponent<GiveGoldDailyPanel>(gift.object);
  giftPanel.Build(gift.panel);
  auto& giftClose = w.AddComponent<GiveGoldDailyPnlCloseButtonClick>(gift.object);
  giftPanel.closeBtn->onClick = [&giftClose] { giftClose.ClickIt(); };
  for (int k = 1; k <= 7; ++k) {
    eng::ObjectId day = w.Create("giveGoldDailyPnlBtn" + std::to_string(k));
    auto& take = w.AddComponent<GiveGoldDailyButtonClick>(day);
    giftPanel.giveGoldDailyPnlBtn[size_t(k - 1)]->onClick = [&take, k] { take.ClickIt(k); };
  }
  GoldButton_Add(w);

  // The table's buttons: redeal and restart, each with its number badge.
  PanelObject table = AddPanel(w, "tableButtons", kLayerTableButtons, false);
  ui::Panel& buttons = table.panel;
  buttons.rect = {1080, 592, 190, 120};
  buttons.drawFrame = false;
  buttons.shade = false;
  buttons.SetShown(true);
  eng::ObjectId buttonsObject = table.object;
  ui::Button& redeal = buttons.Add<ui::Button>("reDistributionAgain", {0, 0, 190, 52});
  redeal.text = Tr("Yeniden dağıt", "Redeal");
  ui::Button& restart = buttons.Add<ui::Button>("startNewGame", {0, 64, 190, 52});
  restart.text = Tr("Yeniden başlat", "Restart");
  restart.fill = ui::style::kButtonAlt;
  for (ui::Button* b : {&redeal, &restart}) b->textSize = 20;
  ui::Box& redealBadge = buttons.Add<ui::Box>("reDistributionAgainNumberBg", {166, -8, 30, 30});
  ui::Box& restartBadge = buttons.Add<ui::Box>("startNewGameNumberBg", {166, 56, 30, 30});
  for (ui::Box* b : {&redealBadge, &restartBadge}) {
    b->fill = ui::style::kPanelBorder;
    b->radius = 15;
    b->visible = false;
  }
  auto& redealClick = w.AddComponent<ReDistributionAgainButtonClick>(buttonsObject);
  redeal.onClick = [&redealClick] { redealClick.ClickIt(); };
  auto& restartClick = w.AddComponent<StartNewGameButtonClick>(buttonsObject);
  restart.onClick = [&restartClick] { restartClick.ClickIt(); };
  // StartTheGame, added after this, finds its badges here.
  TableButtons& tb = w.AddComponent<TableButtons>(buttonsObject);
  tb.panel = &buttons;
  tb.reDistributionAgainNumberBg = &redealBadge;
  tb.startNewGameNumberBg = &restartBadge;
}

}  // namespace fs
