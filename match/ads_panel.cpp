/*
 * Offers to double a win for watching an ad, and answers every watch click with a wait and a
 * notice. DoubleButtonClick opens AdsPanel; its watch buttons reach AdmobManager through
 * RewardedButtonClick, and CheckAds writes its answer back into the offer's own label. The two
 * components find each other through static pointers, so AdsScene_Add has to run before a click
 * can arrive.
 */
#include "match/ads_panel.h"

#include "common/log.h"
#include "match/gold_manager.h"
#include "shell/services/advertising.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"

namespace fs {

void AdmobManager::Start() {
  Advertising& ads = Advertising_Current();
  ads.SetDeliverEventsOnMainThread(true);
  ads.Initialize([] {});
}

void AdmobManager::Update() { Advertising_Current().DeliverEvents(); }

void AdmobManager::UserChoseToWatchAd() {
  Required(LoadingPanel::loadingPanel).OpenIt();
  Game_Sequences().Start(CheckAds(), object());
}

eng::Seq AdmobManager::CheckAds() {
  co_await eng::Wait(3.0f);
  Required(LoadingPanel::loadingPanel).CloseIt();
  // Looked up only after the wait and tested for null below, so no pointer is held across the 3
  // seconds.
  AdsPanel* panel = AdsPanel::adsPanel;
  if (LanguageControl::tr) {
    if (Prefs_GetInt(keys::kGoldCount) < 50) {
      // The label changes only once the store has succeeded, so it does not show a balance that
      // was not kept. A balance of 30 becomes 50; 50 or 120 stays as it is.
      if (!Prefs().SetInt(keys::kGoldCount, 50)) Log_Error("ADS", "the balance of 50 could not be stored");
      else if (auto* gold = GoldManager::goldManager) gold->SetLabels("50");
    }
    if (panel && panel->adsPnlTxt1) panel->adsPnlTxt1->text = "Şuanda Reklam bulunamadı!";
  } else if (panel && panel->adsPnlTxt1) {
    panel->adsPnlTxt1->text = "No Ads found at this time!";
  }
  eng::Redraw_Request();
}

void AdsPanel::Build(ui::Panel& panel) {
  adsPnl1 = &panel;
  panel.rect = {370, 210, 540, 300};
  adsPnlTxt1 = &panel.Add<ui::WrappedLabel>("adsPnlTxt1", {40, 60, 460, 110});
  adsPnlTxt1->size = 26;
  adsPnlTxt1->bold = true;
  rewardedBtn1 = &panel.Add<ui::Button>("rewardedBtn1", {150, 196, 240, 64});
  // Both watch buttons occupy the same rectangle, so one of them has to be hidden.
  rewardedBtn1->visible = false;
  rewardedBtn2 = &panel.Add<ui::Button>("rewardedBtn2", {150, 196, 240, 64});
  for (ui::Button* b : {rewardedBtn1, rewardedBtn2}) {
    b->textSize = 26;
    b->playSound = false;
    b->onClick = [] { RewardedButtonClick::ClickIt(); };
  }
  ui::Panel_AddCloseButton(panel, 484, [this] { CloseIt1(); });
}

void AdsPanel::OpenIt1(int p) {
  std::string watch(Tr("İzle", "Wacht"));
  if (rewardedBtn1) rewardedBtn1->text = watch;
  if (rewardedBtn2) rewardedBtn2->text = watch;
  // Set again on each opening, because CheckAds overwrites this same label with its notice.
  if (adsPnlTxt1)
    adsPnlTxt1->text = Tr("Kazandıklarını ikiye katlamak için bir reklam izle.", "Watch an ad to double your earnings");
  SetPanel::OpenPanel(adsPnl1, 0.2f);
}

void AdsPanel::CloseIt1() { SetPanel::ClosePanel(adsPnl1, 0.2f); }

void RewardedButtonClick::ClickIt() { Required(AdmobManager::admobManager).UserChoseToWatchAd(); }

void DoubleButtonClick::ClickIt() {
  StartTheGame::ClearPs();
  Required(AdsPanel::adsPanel).OpenIt1(2);
}

void AdsScene_Add(eng::World& w) {
  eng::ObjectId o = w.Create("AdmobManager");
  w.AddComponent<AdmobManager>(o);
  w.AddComponent<AdsPanel>(o).Build(ui::Panel_Add(w, o, "adsPnl1", kLayerAdsPanel));
}

}  // namespace fs
