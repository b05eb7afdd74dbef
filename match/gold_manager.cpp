#include "match/gold_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/log.h"
#include "common/saturating.h"
#include "engine/video.h"
#include "match/give_gold_daily_panel.h"
#include "match/match_scene.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/ui.h"

namespace fs {
namespace {

constexpr eng::Rect kBadge{1088, 12, 178, 50};

}  // namespace

void Gold_DrawCoin(eng::Video& video, eng::Vec2 c, float r) {
  video.DrawUiRect({c.x - r, c.y - r + 2, 2 * r, 2 * r}, {0, 0, 0, 0.35f}, r);
  video.DrawUiRect({c.x - r, c.y - r, 2 * r, 2 * r}, {0.80f, 0.55f, 0.10f, 1}, r);
  float i = r * 0.78f;
  video.DrawUiRect({c.x - i, c.y - i, 2 * i, 2 * i}, {1.0f, 0.80f, 0.22f, 1}, i);
  float s = r * 0.42f;
  video.DrawUiRect({c.x - s * 0.5f, c.y - s, s, 2 * s}, {0.86f, 0.62f, 0.12f, 1}, s * 0.5f);
  video.DrawUiRect({c.x - i * 0.6f, c.y - i * 0.75f, i * 0.5f, i * 0.35f}, {1, 1, 1, 0.45f}, i * 0.2f);
}

void GoldManager::SetCnt(float x) {
  cntFloat = x;
  SetLabels(std::to_string(long(std::trunc(x))));
}

void GoldManager::SetLabels(const std::string& text) {
  goldTxt = text;
  goldCountTxt = text;
  eng::Redraw_Request();
}

void GoldManager::GoldCountCounter() {
  float end = float(BalanceShown());
  eng::Tweens& tw = Game_Tweens();
  tw.SetEase(tw.Value([this] { return GetCnt(); }, [this](float v) { SetCnt(v); }, end, 1.0f), eng::Ease::OutQuad);
}

int32_t GoldManager::BalanceShown() const { return Prefs_GetInt(keys::kGoldCount) - pendingBonus; }

void GoldManager::SetCnt2(float x) {
  cntFloat2 = x;
  auto* panel = GiveGoldDailyPanel::giveGoldDailyPanel;
  if (!panel || p1 < 1 || p1 > 7) return;
  if (ui::Label* amount = panel->giveGoldDailyPnlCounttTxt[size_t(p1 - 1)])
    amount->text = std::to_string(long(std::trunc(x)));
  eng::Redraw_Request();
}

void GoldManager::GoldCountCounter2() {
  eng::Tweens& tw = Game_Tweens();
  tw.SetEase(tw.Value([this] { return GetCnt2(); }, [this](float v) { SetCnt2(v); }, 0.0f, 2.0f), eng::Ease::OutQuad);
}

void GoldManager::SetCnt3(float x) {
  cntFloat3 = x;
  auto* panel = GiveGoldDailyPanel::giveGoldDailyPanel;
  if (panel && panel->giveGoldDailyPnlGoldCountTxt)
    panel->giveGoldDailyPnlGoldCountTxt->text = std::to_string(long(std::trunc(x)));
  eng::Redraw_Request();
}

void GoldManager::GoldCountCounter3() {
  float end = float(BalanceShown());
  eng::Tweens& tw = Game_Tweens();
  tw.SetEase(tw.Value([this] { return GetCnt3(); }, [this](float v) { SetCnt3(v); }, end, 2.0f), eng::Ease::OutQuad);
}

void GoldManager::WriteText(int p) {
  auto* panel = GiveGoldDailyPanel::giveGoldDailyPanel;
  if (!panel || p < 1 || p > 7) return;
  if (ui::Label* label = panel->giveGoldDailyPnlBtnTxt[size_t(p - 1)]) label->text = Tr("ALINDI", "TAKEN");
  eng::Redraw_Request();
}

bool GoldManager::isAllDone() const {
  for (std::string_view key : keys::kGiveGoldDaily)
    if (Prefs_GetInt(key) == 0) return false;
  return true;
}

eng::Seq GoldManager::enumerator() {
  co_await eng::Wait(2.1f);
  // The bonus was stored with the seventh day; from here on it is shown.
  cntFloat3 = float(BalanceShown());
  pendingBonus = 0;
  SetCnt(float(Prefs_GetInt(keys::kGoldCount)));
  GoldCountCounter3();
  if (auto* panel = GiveGoldDailyPanel::giveGoldDailyPanel; panel && Game_World().IsValid(panel->extraGoldBg))
    Game_Tweens().SetEase(Game_Tweens().Scale(panel->extraGoldBg, {1, 1, 1}, 0.2f), eng::Ease::OutQuad);
}

eng::Rect GoldManager::BadgeRect() { return kBadge; }

int GoldManager::DrawLayer() const { return kLayerGoldButton; }

void GoldManager::Draw(eng::DrawContext& dc) const {
  eng::Rect r = kBadge;
  dc.video.DrawUiRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, ui::style::kPanelBorder, r.h * 0.5f + 3);
  dc.video.DrawUiRect(r, {0.07f, 0.12f, 0.10f, 0.92f}, r.h * 0.5f);
  Gold_DrawCoin(dc.video, {r.x + r.h * 0.5f, r.y + r.h * 0.5f}, r.h * 0.5f - 6);
  dc.video.DrawUiText(goldTxt, {r.x + r.h + (r.w - r.h - 10) * 0.5f, r.y + r.h * 0.5f}, 24, ui::style::kTitle,
                      eng::Align::Center, eng::Align::Center, true);
}

namespace {

// The gold button draws nothing of its own: the badge under it is its face.
struct BadgeButton : ui::Button {
  void Draw(eng::DrawContext&, ui::Vec2) const override {}
};

int64_t GoldSum() { return int64_t(Prefs_GetInt(keys::kGoldCount)) + Prefs_GetInt(keys::kReturnTheGold); }

}  // namespace

void GoldOwed::Start() {
  fileSum_ = GoldSum();
  recorded_ = Prefs_GetInt(keys::kGoldOwed);
}

void GoldOwed::Apply(eng::KvStore::Batch& batch) {
  // The batch carries the whole balance: once the file takes it, nothing is owed.
  batch.DeleteKey(keys::kGoldOwed);
  eng::KvStore& store = Prefs();
  store.Apply(batch);
  sent_.push_back({store.LastWrite(), GoldSum()});
}

int32_t GoldOwed::Owed() const { return behind_ ? Sat_Clamp(GoldSum() - fileSum_) : 0; }

void GoldOwed::Update() {
  eng::KvStore& store = Prefs();
  while (!sent_.empty()) {
    eng::WriteFate fate = store.Fate(sent_.front().id);
    if (fate == eng::WriteFate::Pending) break;
    if (fate == eng::WriteFate::Stored) {
      fileSum_ = sent_.front().sum;
      behind_ = false;
      recorded_ = 0;
      recordWrite_ = 0;
    } else {
      behind_ = true;
    }
    sent_.pop_front();
  }
  // The record is written once the gold writes have all been answered, so that none of them can
  // land after it and leave it stale.
  if (!behind_ || !sent_.empty()) return;
  const int32_t owed = Owed();
  if (recordWrite_ != 0) {
    eng::WriteFate fate = store.Fate(recordWrite_);
    if (fate == eng::WriteFate::Pending) return;
    if (fate == eng::WriteFate::Refused) {
      retryIn_ -= Game_App().clock().deltaTime;
      if (retryIn_ > 0) return;
    } else if (recorded_ == owed) {
      return;
    }
  } else if (recorded_ == owed) {
    return;  // the file holds it already
  }
  if (owed == 0)
    store.DeleteKey(keys::kGoldOwed);
  else
    store.SetInt(keys::kGoldOwed, owed);
  if (recordWrite_ == 0 || recorded_ != owed)
    Log_Warning("GOLD", "the settings file did not take the balance; " + std::to_string(owed) +
                            " gold is kept as owed and paid at the next start");
  recordWrite_ = store.LastWrite();
  recorded_ = owed;
  retryIn_ = kRetrySeconds;
}

void Gold_Apply(eng::KvStore::Batch& batch) {
  if (GoldOwed* owed = GoldOwed::goldOwed)
    owed->Apply(batch);
  else
    Prefs().Apply(batch);
}

void GoldButtonClick::ClickIt() { Required(GiveGoldDailyPanel::giveGoldDailyPanel).OpenIt(); }

void GoldButton_Add(eng::World& world) {
  eng::ObjectId o = world.Create("goldBtn");
  auto& panel = world.AddComponent<ui::Panel>(o, "goldButton", kBadge, kLayerGoldButton, false);
  panel.drawFrame = false;
  panel.shade = false;
  panel.SetShown(true);
  ui::Button& b = panel.Add<BadgeButton>("gold", {0, 0, kBadge.w, kBadge.h});
  auto& click = world.AddComponent<GoldButtonClick>(o);
  b.onClick = [&click] { click.ClickIt(); };
}

void ReturnTheGold::Start() {
  NotificationPanel* note = NotificationPanel::notificationPanel;
  // A failure here ends the refund quietly: nothing is logged, reported or quit.
  try {
    const int stake = Prefs_GetInt(keys::kReturnTheGold);
    int refund = std::max(stake, 0);
    int owed = Prefs_GetInt(keys::kGoldOwed);
    // The record was made with the refund record still in the file. Below 0, it says that the
    // file's refund belongs to a match this run settled (its end was refused): that much of the
    // refund is not owed.
    if (owed < 0) {
      int cut = std::min(refund, -std::max(owed, -INT_MAX));
      refund -= cut;
      owed += cut;
    }
    if (stake > 0 || owed != 0) {
      const int gold = Prefs_GetInt(keys::kGoldCount);
      const int paid = Sat_Add(gold, int64_t(refund) + owed);
      // The refund, the owed gold and the cleared records are one write: a kill in between
      // neither loses them nor pays them twice.
      eng::KvStore::Batch batch;
      batch.SetInt(keys::kGoldCount, paid);
      if (stake > 0) batch.SetInt(keys::kReturnTheGold, 0);
      Gold_Apply(batch);  // clears "goldOwed" with it
      refunded = refund;
      settled = owed;
      if (auto* gm = GoldManager::goldManager) gm->SetCnt(float(paid));
      if (note && refund > 0) note->ShowCode(kMsgStakeReturned, refund);
      // Its toast waits for the refund's.
      if (note && owed > 0) note->ShowAfter(Notification_Text(kMsgGoldOwed, owed, LanguageControl::tr));
    }
  } catch (...) {
  }
  // A store that saves nothing this run (a read-only file) says so on the table, after them.
  if (note) note->ShowAfter(eng::StoreNotice(Prefs().Opened(), LanguageControl::tr));
}

}  // namespace fs
