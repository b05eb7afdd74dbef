/*
 * Shows the result table, settles the match and runs the celebration. WriteResult copies the
 * standings from PlayManager into the table's widgets; FinishIt pays the gold from the stored
 * totals, starts the win panel and effects if the human won, and then empties the standings, so a
 * later WriteResult computes them afresh. StartIt puts the banner and buttons back for the next
 * match. Both FinishTheGame and WinPanel advance their particles in Update and paint them in Draw,
 * and their Build must have run before the panels are filled.
 */
#include "shell/shared/finish_the_game.h"

#include <algorithm>
#include <functional>

#include "common/game_observer.h"
#include "common/log.h"
#include "common/saturating.h"
#include "engine/card_art.h"
#include "match/ads_panel.h"
#include "match/gold_manager.h"
#include "match/rules/match_rules.h"
#include "match/rules/scoring.h"
#include "shell/shared/game_context.h"
#include "shell/shared/play_manager.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/shell_components.h"
#include "shell/shared/start_the_game.h"

namespace fs {
namespace {

using eng::Color;

// Result table layout, in the panel's pixels.
constexpr float kRowTop = 56, kRowStep = 86, kRowHeight = 76;
// The sixth column runs from 530 + 5 * 80 = 930 to 1000, just inside the panel's width of 1020.
constexpr float kCellLeft = 530, kCellStep = 80, kCellWidth = 70;
constexpr Color kBannerGold{0.98f, 0.80f, 0.25f, 1};

// Blends linearly, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep
// it within 0 to 1.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

eng::TextureId AvatarTexture(const eng::CardArt& art, int index) {
  // An index outside the table gives the nearest end: -1 the first picture, a too large one the
  // last.
  return art.avatar[std::clamp(index, 0, eng::kAvatarCount - 1)];
}

void StepParticles(eng::ParticleSystem& ps, float dt) {
  // A stopped system is still stepped while it has live particles, so they can finish their
  // flight. An idle one returns here and asks for no redraw.
  if (dt <= 0 || (!ps.IsPlaying() && !ps.HasLiveParticles())) return;
  ps.Update(dt);
  eng::Redraw_Request();
}

}  // namespace

int Avatar_Picture(int storedIndex) { return std::clamp(storedIndex, 0, eng::kAvatarCount - 1); }

void TintedBox::Draw(eng::DrawContext& dc, ui::Vec2 o) const {
  eng::Rect r{o.x + rect.x, o.y + rect.y, rect.w, rect.h};
  dc.video.DrawUiRect(r, color, radius);
  // The border is what remains of the outer rectangle around this one, 3 pixels wide. A fillMix of
  // 0.12 moves the inside 12 % of the way from the panel's colour to the tint. The radius is held
  // at 0 or above for boxes whose own radius is under 2.
  dc.video.DrawUiRect({r.x + 3, r.y + 3, r.w - 6, r.h - 6}, Mix(ui::style::kPanel, {color.r, color.g, color.b, 1}, fillMix),
                      std::max(0.0f, radius - 2));
}

// ----- the result panel ---------------------------------------------------------------------

void FinishPanel::OpenIt() { SetPanel::OpenPanel(finishPnl, 0.2f); }

void FinishPanel::CloseIt() { SetPanel::ClosePanel(finishPnl, 0.2f); }

void FinishTheGame::Build(ui::Panel& panel) {
  panel.rect = {130, 108, 1020, 478};  // above the table's buttons
  for (int j = 0; j < kResultDeals; ++j) {
    ui::Label& t = panel.Add<ui::Label>("deal" + std::to_string(j + 1),
                                        {kCellLeft + kCellStep * float(j), 14, kCellWidth, 34});
    t.text = std::to_string(j + 1);
    t.size = 18;
    t.bold = true;
    t.color = ui::style::kTitle;
    columnTitle[size_t(j)] = &t;
  }
  for (int k = 0; k < 4; ++k) {
    float y = kRowTop + kRowStep * float(k);
    std::string row = "player" + std::to_string(k + 1);
    ui::Box& band = panel.Add<ui::Box>(row + "Band", {14, y, 992, kRowHeight});
    band.fill = {1, 1, 1, 0.04f};
    band.radius = 12;
    ui::Image& a = panel.Add<ui::Image>("avatar" + std::to_string(k + 1), {26, y + 6, 64, 64});
    // The callback reads avatarIndex each time it is called, so WriteResult only has to change the
    // number. k is captured by value, as the loop variable does not outlive Build.
    a.texture = [this, k](const eng::CardArt& art) { return AvatarTexture(art, avatarIndex[size_t(k)]); };
    avatar[size_t(k)] = &a;
    ui::Label& name = panel.Add<ui::Label>(row + "NameTxt", {104, y, 250, kRowHeight});
    name.h = eng::Align::Start;
    name.size = 24;
    name.bold = true;
    name.fit = true;
    playerNameTxt[size_t(k)] = &name;
    TintedBox& bg = panel.Add<TintedBox>(row + "ScoreBg", {362, y + 10, 150, kRowHeight - 20});
    bg.radius = 12;
    playerScoreBg[size_t(k)] = &bg;
    ui::Label& total = panel.Add<ui::Label>(row + "ScoreTxt", {362, y + 10, 150, kRowHeight - 20});
    total.size = 28;
    total.bold = true;
    playerScoreTxt[size_t(k)] = &total;
    for (int j = 0; j < kResultDeals; ++j) {
      eng::Rect cell{kCellLeft + kCellStep * float(j), y + 12, kCellWidth, kRowHeight - 24};
      std::string id = row + "Deal" + std::to_string(j + 1);
      TintedBox& cbg = panel.Add<TintedBox>(id + "Bg", cell);
      cbg.fillMix = 0.12f;
      scoreBg[size_t(k)][size_t(j)] = &cbg;
      ui::Label& ct = panel.Add<ui::Label>(id + "Txt", cell);
      ct.size = 21;
      ct.bold = true;
      scoreTxt[size_t(k)][size_t(j)] = &ct;
    }
  }
  float by = kRowTop + kRowStep * 4 + 8;
  continueBtn = &panel.Add<ui::Button>("continue", {360, by, 300, 58});
  continueBtn->text = Tr("Devam et", "Continue");
  continueBtn->textSize = 24;
  // Takes the same rectangle as the continue button, so only one of the two may be visible:
  // continue during a match, new game after FinishIt.
  newAGameBtn = &panel.Add<ui::Button>("newGame", {360, by, 300, 58});
  newAGameBtn->text = Tr("Yeni oyun", "New game");
  newAGameBtn->textSize = 24;
  newAGameBtn->visible = false;

  // The winner banner stands above the panel, right of the top seat's plate, which it leaves clear.
  constexpr float kBannerLeft = 432, kBannerWidth = 420;
  // The negative y puts the banner outside the panel: from 108 - 104 = 4 to 90 on the screen, 18
  // pixels above the panel's top edge.
  TintedBox& banner = panel.Add<TintedBox>("player0Bg", {kBannerLeft, -104, kBannerWidth, 86});
  banner.color = kBannerGold;
  banner.fillMix = 0.18f;
  banner.radius = 18;
  avatar0 = &panel.Add<ui::Image>("avatar0", {kBannerLeft + 16, -95, 68, 68});
  avatar0->texture = [this](const eng::CardArt& art) { return AvatarTexture(art, avatar0Index); };
  player0NameTxt = &panel.Add<ui::Label>("player0NameTxt", {kBannerLeft + 96, -104, kBannerWidth - 112, 86});
  player0NameTxt->size = 32;
  player0NameTxt->bold = true;
  player0NameTxt->fit = true;
  player0NameTxt->color = kBannerGold;
  // Kept as a list because Update shows and hides the three together, following the active state
  // of player0Bg.
  bannerWidgets = {&banner, avatar0, player0NameTxt};
  for (ui::Widget* w : bannerWidgets) w->visible = false;

  firePs1.worldSpace = firePs2.worldSpace = confettiPs.worldSpace = false;
  firePs1.position = {380, 300, 0};
  firePs2.position = {900, 300, 0};
  confettiPs.position = {640, -20, 0};
  // Also gives the cell boxes their background colour, which the loop above leaves unset.
  ResetScores();
}

void FinishTheGame::WriteResult() {
  PlayManager& pm = Required(PlayManager::playManager);
  // FinishIt empties the list, and it may not be filled yet. The loop below reads four entries
  // without a check, so winningPlayer has to leave four.
  if (pm.winning.size() != 4) pm.winningPlayer();
  std::array<int, 4> totals{};
  // Totals are filed by seat, whatever order the standings are in. The clamp keeps a seat outside
  // 1 to 4 from writing past the array.
  for (const Winning& w : pm.winning) totals[size_t(std::clamp(w.seat, 1, 4) - 1)] = w.puan;
  lstPuan.assign(totals.begin(), totals.end());
  std::sort(lstPuan.begin(), lstPuan.end(), std::greater<int>());
  // Colours by rank, found by seat: tied totals share the colour of the first equal entry.
  std::array<int, 4> ranks = Result_Ranks(totals);
  int played = Prefs_GetInt(keys::kWhichPartGame);
  int deals = Prefs_GetInt(keys::kNumberOfStarts);
  for (size_t k = 0; k < 4; ++k) {
    const Winning& w = pm.winning[k];
    int seat = std::clamp(w.seat, 1, 4);
    // Row k shows the k-th entry of the standings, not seat k + 1, so the rank has to be looked up
    // by the entry's seat.
    Color rank = result_colors::kRank[ranks[size_t(seat - 1)]];
    playerScoreTxt[k]->color = rank;
    playerScoreBg[k]->color = rank;
    playerNameTxt[k]->text = w.name;
    playerScoreTxt[k]->text = std::to_string(w.puan);
    avatarIndex[k] = Avatar_Picture(w.avartarName);
    const int scores[kResultDeals] = {w.firstScore, w.secondScore, w.thirdScore, w.fourthtScore, w.fifthScore, w.sixthScore};
    for (int j = 0; j < kResultDeals; ++j) {
      ui::Label& cell = *scoreTxt[k][size_t(j)];
      cell.text = std::to_string(scores[j]);
      // The first deal is coloured by its sign in any case, a later one only once it has been
      // played. With played = 3, columns 1 to 3 get sign colours and the rest the not-played
      // colour. A score of 0 counts as not positive.
      bool shownBySign = j == 0 || played >= j + 1;
      cell.color = !shownBySign ? result_colors::kNotPlayed
                   : scores[j] < 1 ? result_colors::kNotPositive
                                   : result_colors::kPositive;
    }
  }
  // Starts at 1, so the first column is never hidden. With deals = 3, columns 2 and 3 are shown
  // and the later ones lose their title and scores; the boxes behind the cells stay.
  for (int j = 1; j < kResultDeals; ++j) {
    bool shown = deals >= j + 1;
    columnTitle[size_t(j)]->visible = shown;
    for (size_t k = 0; k < 4; ++k) scoreTxt[k][size_t(j)]->visible = shown;
  }
  eng::Redraw_Request();
}

// Clears the deal cells only; names, avatars and totals keep their last values until WriteResult
// runs again.
void FinishTheGame::ResetScores() {
  for (size_t k = 0; k < 4; ++k)
    for (size_t j = 0; j < size_t(kResultDeals); ++j) {
      if (scoreTxt[k][j]) scoreTxt[k][j]->text = std::string("0");
      if (scoreBg[k][j]) scoreBg[k][j]->color = result_colors::kCellBg;
    }
  eng::Redraw_Request();
}

// Undoes what FinishIt did to the banner and the two buttons. The banner's widgets follow at the
// next Update.
void FinishTheGame::StartIt() {
  world().SetActive(player0Bg, false);
  if (continueBtn) continueBtn->visible = true;
  if (newAGameBtn) newAGameBtn->visible = false;
  eng::Redraw_Request();
}

void FinishTheGame::FinishIt() {
  PlayManager& pm = Required(PlayManager::playManager);
  StartTheGame* game = StartTheGame::startTheGame;
  // Settled from the stored totals, not from pm.winning, so the payment does not depend on
  // WriteResult having run.
  std::array<int, 4> totals = PlayManager::StoredTotals();
  int stake = Prefs_GetInt(keys::kBetAmount);
  // The human is seat 1, whatever the seats are called.
  Settlement settled = Match_Settle(totals, stake);
  int gold = Prefs_GetInt(keys::kGoldCount);
  // The award, the cleared refund record and the match count are one write: a kill in between
  // neither pays twice nor refunds a stake that was settled.
  eng::KvStore::Batch batch;
  batch.SetInt(keys::kReturnTheGold, 0)
      .SetInt(keys::kGoldCount, Sat_Add(gold, settled.goldPaid))
      .SetInt(keys::kGameCount, Sat_Add(Prefs_GetInt(keys::kGameCount), 1));
  // Must come before the observer call at the end, which reads the gold count back as the balance
  // after the match.
  Gold_Apply(batch);

  // The standings from the highest total down; equal totals put the higher seat first.
  std::stable_sort(pm.winning.begin(), pm.winning.end(), [](const Winning& a, const Winning& b) {
    return a.puan != b.puan ? a.puan > b.puan : a.seat > b.seat;
  });
  // goldPaid has been added to the balance whatever the outcome; only the panel, banner, effects
  // and applause are kept for a win.
  if (settled.outcome == MatchOutcome::Won) {
    awardWon = settled.goldPaid;
    if (auto* win = WinPanel::winPanel) win->OpenIt(awardWon);
    // Sets the state alone. Update carries it over to the banner's widgets.
    world().SetActive(player0Bg, true);
    if (player0NameTxt) player0NameTxt->text = Prefs_GetString(keys::Name(1));
    avatar0Index = Avatar_Picture(Prefs_GetInt(keys::Avatar(1)));
    uint32_t group = game ? game->DealGroup() : 0;
    Game_Sequences().Start(PlayFireworks(0.3f), object(), group);
    confettiPs.Play();
    // Both sequences count from this moment and neither waits for the other: the confetti plays at
    // once, the fireworks start at 0.3 s, and all three stop at 15 s, after 14.7 s of fireworks.
    Game_Sequences().Start(StopEffects(15.0f), object(), group);
    if (auto* audio = AudioControl::audioControl) audio->PlayApplause();
  }
  if (game) game->gameState = false;
  if (continueBtn) continueBtn->visible = false;
  if (newAGameBtn) newAGameBtn->visible = true;
  // Forces the next WriteResult to compute new standings. The observer below is not affected,
  // since it gets the separate totals array.
  pm.winning.clear();
  eng::Redraw_Request();
  if (GameObserver* o = Game_Observer())
    o->OnMatchEnd(game ? game->MatchesStarted() : 0, totals, stake, game ? game->MatchGoldBefore() : 0,
                  Prefs_GetInt(keys::kGoldCount));
}

eng::Seq FinishTheGame::PlayFireworks(float after) {
  co_await eng::Wait(after);
  firePs1.Play();
  firePs2.Play();
}

eng::Seq FinishTheGame::StopEffects(float after) {
  co_await eng::Wait(after);
  for (eng::ParticleSystem* ps : {&firePs1, &firePs2, &confettiPs}) {
    // Stop alone would let the particles already in the air fly on, so Clear removes them too.
    ps->Stop();
    ps->Clear();
  }
  // StepParticles asks for no redraw once a system is stopped and empty, so without this request
  // the last particles could stay on the screen.
  eng::Redraw_Request();
}

void FinishTheGame::Update() {
  bool banner = world().IsActive(player0Bg);
  for (ui::Widget* w : bannerWidgets)
    if (w->visible != banner) {
      w->visible = banner;
      eng::Redraw_Request();
    }
  float dt = Game_App().clock().deltaTime;
  for (eng::ParticleSystem* ps : {&firePs1, &firePs2, &confettiPs}) StepParticles(*ps, dt);
}

void FinishTheGame::Draw(eng::DrawContext& dc) const {
  for (const eng::ParticleSystem* ps : {&firePs1, &firePs2, &confettiPs})
    if (ps->HasLiveParticles()) ps->Draw(dc.video, dc.camera, dc.art.softDot);
}

// ----- the win panel ------------------------------------------------------------------------

namespace {

// A burst of paper shot up from the bottom edge.
eng::ParticleDef ConfettiCannon() {
  eng::ParticleDef d = eng::Particles_Confetti();
  d.maxParticles = 90;
  // No steady stream: one burst of 55 pieces, within the limit of 90.
  d.rate = 0;
  d.burstCount = 55;
  d.duration = 0.1f;
  d.spawnBox = {12, 4, 0};
  // y grows downwards, so -1 shoots up and the positive gravity brings the paper back. Drag aside,
  // a piece starting straight up at 520 rises 520 * 520 / (2 * 430), about 314, and one at 820
  // about 782.
  d.direction = {0, -1};
  d.spreadDegrees = 16;
  d.speedMin = 520;
  d.speedMax = 820;
  d.gravity = {0, 430, 0};
  d.drag = 0.9f;
  d.lifeMin = 3.0f;
  d.lifeMax = 4.2f;
  return d;
}

}  // namespace

WinPanel::WinPanel() {
  for (int i = 0; i < 7; ++i) {
    // The seven cannons stand 180 apart, from x = 100 to 1180. Each gets a number of its own, 700
    // to 706, as its second argument.
    confettiPs.emplace_back(ConfettiCannon(), uint64_t(700 + i));
    confettiPs.back().worldSpace = false;
    confettiPs.back().position = {100.0f + 180.0f * float(i), 735, 0};
  }
}

void WinPanel::Build(ui::Panel& panel) {
  winPnl = &panel;
  panel.rect = {430, 170, 420, 390};
  panel.drawExtra = [](eng::DrawContext& dc, ui::Vec2 o) { Gold_DrawCoin(dc.video, {o.x + 210, o.y + 104}, 62); };
  winPnlGoldCountTxt = &panel.Add<ui::Label>("winPnlGoldCountTxt", {20, 186, 380, 96});
  winPnlGoldCountTxt->text = std::string("0");
  winPnlGoldCountTxt->size = 64;
  winPnlGoldCountTxt->bold = true;
  winPnlGoldCountTxt->color = ui::style::kTitle;
  winPnlDoubleBtnTxt = &panel.Add<ui::Button>("double", {90, 300, 240, 62});
  winPnlDoubleBtnTxt->textSize = 26;
  winPnlDoubleBtnTxt->playSound = false;
  winPnlDoubleBtnTxt->onClick = [] { DoubleButtonClick::ClickIt(); };
  ui::Panel_AddCloseButton(panel, 364, [this] { CloseIt(); });
}

void WinPanel::OpenIt(int p) {
  if (winPnlDoubleBtnTxt) winPnlDoubleBtnTxt->text = std::string(Tr("İkiye Katla", "Double"));
  // Zeroed before the panel opens, so the amount of an earlier win is not seen while it scales up.
  // The count starts only when the 0.5 s opening has ended.
  SetCnt(0);
  SetPanel::OpenPanel(winPnl, 0.5f, [this, p] { GoldCountCounter(p, true); });
}

void WinPanel::GoldCountCounter(int p, bool b) {
  if (b) {
    for (eng::ParticleSystem& ps : confettiPs) ps.Play();
    if (auto* audio = AudioControl::audioControl) audio->PlayConfetti();
  }
  eng::Tweens& tw = Game_Tweens();
  // Counts from the value now shown up to p in 2 s, quickly at first and slowing towards the end:
  // for p = 1000 the counter stands at 750 after 1 s. With b false the count runs without confetti
  // and sound.
  tw.SetEase(tw.Value([this] { return GetCnt(); }, [this](float v) { SetCnt(v); }, float(p), 2.0f), eng::Ease::OutQuad);
}

void WinPanel::SetCnt(float x) {
  cntFloat = x;
  // The cast drops the fraction, so 749.9 shows as 749; cntFloat keeps the exact value for the
  // tween.
  if (winPnlGoldCountTxt) winPnlGoldCountTxt->text = std::to_string(long(x));
  eng::Redraw_Request();
}

void WinPanel::CloseIt() { SetPanel::ClosePanel(winPnl, 0.2f); }

void WinPanel::Update() {
  float dt = Game_App().clock().deltaTime;
  // Runs whether or not the panel is open, so paper still in the air falls on after the panel is
  // closed.
  for (eng::ParticleSystem& ps : confettiPs) StepParticles(ps, dt);
}

void WinPanel::Draw(eng::DrawContext& dc) const {
  for (const eng::ParticleSystem& ps : confettiPs)
    if (ps.HasLiveParticles()) ps.Draw(dc.video, dc.camera, dc.art.softDot);
}

}  // namespace fs
