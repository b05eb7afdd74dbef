#include "match/gold_manager.h"

#include <cmath>

#include "common/log.h"
#include "engine/video.h"
#include "shell/shared/game_context.h"
#include "shell/shared/notification_panel.h"
#include "shell/shared/prefs_keys.h"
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
  float end = float(Prefs_GetInt(keys::kGoldCount));
  eng::Tweens& tw = Game_Tweens();
  tw.SetEase(tw.Value([this] { return GetCnt(); }, [this](float v) { SetCnt(v); }, end, 1.0f), eng::Ease::OutQuad);
}

void GoldManager::Draw(eng::DrawContext& dc) const {
  eng::Rect r = kBadge;
  dc.video.DrawUiRect({r.x - 3, r.y - 3, r.w + 6, r.h + 6}, ui::style::kPanelBorder, r.h * 0.5f + 3);
  dc.video.DrawUiRect(r, {0.07f, 0.12f, 0.10f, 0.92f}, r.h * 0.5f);
  Gold_DrawCoin(dc.video, {r.x + r.h * 0.5f, r.y + r.h * 0.5f}, r.h * 0.5f - 6);
  dc.video.DrawUiText(goldTxt, {r.x + r.h + (r.w - r.h - 10) * 0.5f, r.y + r.h * 0.5f}, 24, ui::style::kTitle,
                      eng::Align::Center, eng::Align::Center, true);
}

void ReturnTheGold::Start() {
  // A failure here ends the refund quietly: nothing is logged, reported or quit.
  try {
    int stake = Prefs_GetInt(keys::kReturnTheGold);
    if (stake <= 0) return;
    int gold = Prefs_GetInt(keys::kGoldCount);
    // The refund and the cleared record are one write: a kill in between neither loses the
    // stake nor pays it twice.
    eng::KvStore::Batch refund;
    refund.SetInt(keys::kGoldCount, gold + stake).SetInt(keys::kReturnTheGold, 0);
    if (!Prefs().Apply(refund)) return;
    refunded = stake;
    if (auto* gm = GoldManager::goldManager) gm->SetCnt(float(gold + stake));
    if (auto* note = NotificationPanel::notificationPanel) note->ShowCode(kMsgStakeReturned, stake);
  } catch (...) {
  }
}

}  // namespace fs
