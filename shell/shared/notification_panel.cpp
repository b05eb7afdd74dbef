/*
 * Runs the loading cover and the toast. A toast's text comes from a message code or straight from
 * the caller and ends up in ShowIt, which sets the busy flag p and starts the Slide sequence.
 * Slide moves the panel in and out and clears p at its end; Update then starts the next queued
 * text. Both panels must be built before they can be seen.
 */
#include "shell/shared/notification_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/trap.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"

namespace fs {
namespace {

constexpr float kToastWidth = 856;  // clear of the gold badge at the top right
constexpr float kToastHeight = 64;
constexpr float kShownSeconds = 3.0f;

// A one-line label whose text shrinks to fit its width.
struct FitLabel : ui::Label {
  void Draw(eng::DrawContext& dc, ui::Vec2 o) const override {
    float fit = size;
    float w = dc.video.MeasureText(text, size, bold).x;
    // Scales the font by the overflow: text measuring 1020 at size 20 in a width of 816 is drawn
    // at 16.
    if (w > rect.w && w > 0) fit = size * rect.w / w;
    dc.video.DrawUiText(text, {o.x + rect.x + rect.w * 0.5f, o.y + rect.y + rect.h * 0.5f}, fit, color,
                        eng::Align::Center, eng::Align::Center, bold);
  }
};

}  // namespace

std::string Notification_Text(int code, int returned, bool turkish) {
  switch (code) {
    case kMsgNoStake: return turkish ? "Bahis miktarını seçmedin!" : "You did not choose the bet amount!";
    case kMsgNotInPlay: return turkish ? "Oyun başladıktan sonra tekrar dene!" : "Try again after the game starts!";
    case kMsgStakeReturned:
      return turkish ? "Tamamlanmadan çıktığın oyundan sana " + std::to_string(returned) + " Gold iade edildi."
                     : std::to_string(returned) +
                           " Gold has been returned to you from the game you left before it was completed.";
    case kMsgGoldOwed:
      return turkish ? "Sonucu kaydedilemeyen oyundan sana " + std::to_string(returned) + " Gold eklendi."
                     : std::to_string(returned) +
                           " Gold has been added to you from a game whose result could not be saved.";
    // The empty text tells ShowCode to keep the text it already has.
    default: return {};
  }
}

// ----- loading cover ------------------------------------------------------------------------

void LoadingPanel::Build(ui::Panel& panel) {
  loadingPnl = &panel;
  panel.rect = {0, 0, 1280, 720};
  panel.modal = true;
  panel.shade = true;
  panel.drawFrame = false;
  // A ring of dots turning in game time in the middle of the cover.
  panel.drawExtra = [](eng::DrawContext& dc, ui::Vec2 o) {
    float t = float(Game_App().clock().time);
    constexpr int kDots = 10;
    for (int i = 0; i < kDots; ++i) {
      float a = (float(i) / kDots) * 2 * eng::kPi;
      // The +1 keeps the fmod argument positive for the later dots. At t = 0 dot 0 has lead 0 and
      // alpha 1, dot 9 has 0.925 and dot 1 only 0.325, so the bright head runs towards higher dots
      // with a fading tail, one turn in about 0.83 s.
      float lead = std::fmod(t * 1.2f + 1.0f - float(i) / kDots, 1.0f);
      float alpha = 0.25f + 0.75f * (1.0f - lead);
      float x = o.x + 640 + std::cos(a) * 34, y = o.y + 360 + std::sin(a) * 34;
      dc.video.DrawUiRect({x - 6, y - 6, 12, 12}, {0.98f, 0.86f, 0.45f, alpha}, 6);
    }
  };
}

void LoadingPanel::OpenIt() { SetPanel::OpenPanel(loadingPnl, 0.2f); }

void LoadingPanel::CloseIt() { SetPanel::ClosePanel(loadingPnl, 0.2f); }

void LoadingPanel::Update() {
  // The ring depends on the clock alone, so a new frame is requested for as long as the cover
  // shows.
  if (loadingPnl && loadingPnl->IsShown()) eng::Redraw_Request();
}

// ----- toast --------------------------------------------------------------------------------

void NotificationPanel::Build(ui::Panel& panel) {
  notificationPnl = &panel;
  panel.rect = {0, 0, kToastWidth, kToastHeight};
  panel.modal = false;
  panel.shade = false;
  // The panel stays shown for good; between toasts only its position keeps it out of sight.
  panel.SetShown(true);
  notificationTxt = &panel.Add<FitLabel>("notificationTxt", {20, 0, kToastWidth - 40, kToastHeight});
  notificationTxt->size = 20;
  notificationTxt->bold = true;
  SetAnchoredPosition(startPos);
}

// The inverse of SetAnchoredPosition; both convert between the rect's top-left corner, y down, and
// the anchored point, y up.
eng::Vec3 NotificationPanel::AnchoredPosition() const {
  if (!notificationPnl) return {};
  const ui::Rect& r = notificationPnl->rect;
  return {r.x + r.w * 0.5f - 640, 720 - r.y, 0};
}

void NotificationPanel::SetAnchoredPosition(eng::Vec3 at) {
  if (!notificationPnl) return;
  ui::Rect& r = notificationPnl->rect;
  // The width must be set before this runs. At 856 by 64, startPos gives x 212 and y -80, so the
  // bottom edge sits 16 above the screen; endPos gives y 20.
  r.x = 640 + at.x - r.w * 0.5f;
  r.y = 720 - at.y;
  eng::Redraw_Request();
}

void NotificationPanel::ErrorMessage(int code, std::string_view) { ShowCode(code, Prefs_GetInt(keys::kReturnTheGold)); }

void NotificationPanel::ShowCode(int code, int returned) {
  std::string text = Notification_Text(code, returned, LanguageControl::tr);
  if (!text.empty()) tx = text;
  ShowIt(tx);
}

void NotificationPanel::ShowIt(const std::string& txt) {
  if (p) return;
  // Set before the sequence starts, so a second call in the same frame is already turned away.
  p = true;
  ++shown;
  if (notificationTxt) notificationTxt->text = txt;
  eng::Redraw_Request();
  Game_Sequences().Start(Slide(), object());
}

void NotificationPanel::ShowAfter(const std::string& txt) {
  if (txt.empty()) return;
  // The queue is tested as well as p: after a slide ends and before Update runs, a new text must
  // not overtake those waiting.
  if (!p && waiting.empty()) {
    ShowIt(txt);
    return;
  }
  waiting.push_back(txt);
}

void NotificationPanel::Update() {
  if (p || waiting.empty()) return;
  std::string next = std::move(waiting.front());
  waiting.pop_front();
  // p was found false above, so ShowIt cannot drop the text just taken off the queue.
  ShowIt(next);
}

eng::Seq NotificationPanel::Slide() {
  // In, a pause, out. Each leg moves once per frame by the frame's game time; its last step lands
  // exactly on the end (the clamped value reaches 1) and the leg ends at the next frame.
  for (int leg = 0; leg < 2; ++leg) {
    eng::Vec3 from = leg == 0 ? startPos : endPos;
    eng::Vec3 to = leg == 0 ? endPos : startPos;
    currentTime = 0;
    while (currentTime <= timeOfTravel) {
      currentTime += Game_App().clock().deltaTime;
      normalizedValue = timeOfTravel > 0 ? currentTime / timeOfTravel : 1.0f;
      SetAnchoredPosition(eng::Lerp(from, to, std::clamp(normalizedValue, 0.0f, 1.0f)));
      co_await eng::Wait(0);
    }
    if (leg == 0) co_await eng::Wait(kShownSeconds);
  }
  // Cleared only after the way out, so a toast still leaving counts as busy and the next starts
  // from rest.
  p = false;
}

}  // namespace fs
