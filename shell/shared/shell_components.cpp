/*
 * Gives the table screen its texts, sounds and panel flag from a few static fields and the stored
 * settings. The sound switch lives twice: in the store, which the button's picture follows, and as
 * a copy in the audio component, which decides whether an effect plays. SetAudio must therefore
 * run after each change of the stored value, or effects keep following the old one.
 */
#include "shell/shared/shell_components.h"

#include <ctime>

#include "engine/app.h"
#include "platform/local_clock.h"
#include "shell/shared/game_context.h"
#include "shell/shared/prefs_keys.h"
#include "shell/shared/set_player_prefs.h"
#include "shell/shared/ui.h"

namespace fs {

std::string_view Tr(std::string_view turkish, std::string_view english) {
  return LanguageControl::tr ? turkish : english;
}

void LanguageControl::Start() {
  p1TrumpIconTxt = Tr("KOZ", "TRUMP");
  p1TenderTitle = Tr("İHALE", "TENDER");
  p1OpenedNumberTitle = Tr("AÇILAN", "OPENED");
  p1TakenNumberTitle = Tr("ALINAN", "TAKEN");
  p1TakesCountTitle = Tr("TOPLAM", "TOTAL");
  eng::Redraw_Request();
}

void SetPlayerPrefs::Start() { SetPlayerPrefs_WriteDefaults(Prefs(), LanguageControl::tr, eng::LocalClock_Now()); }

void SoundControl::ShowState() {
  if (!soundBtn) return;
  bool on = Prefs_GetInt(keys::kSound) == 1;
  soundBtn->text = on ? "♪" : "♪̸";
  soundBtn->fill = on ? ui::style::kButton : ui::style::kButtonOff;
  eng::Redraw_Request();
}

void SoundControl::SetSound() {
  // Only 1 counts as on, so a stored 7 shows as off and the first press writes 1.
  Prefs_SetInt(keys::kSound, Prefs_GetInt(keys::kSound) == 1 ? 0 : 1);
  ShowState();
}

// The order matters: PlayButton still goes by the old copy, SetSound flips the store, SetAudio
// then copies the new value. Switching off is heard; switching on is silent.
void SoundButtonClick::ClickIt() {
  if (auto* audio = AudioControl::audioControl) audio->PlayButton();
  if (auto* sound = SoundControl::soundControl) sound->SetSound();
  if (auto* audio = AudioControl::audioControl) audio->SetAudio();
}

void SoundControl_AddButton(eng::World& world) {
  eng::ObjectId o = world.Create("soundBtn");
  auto& panel = world.AddComponent<ui::Panel>(o, "soundButton", ui::Rect{1206, 74, 60, 48}, 1050, false);
  panel.drawFrame = false;
  panel.shade = false;
  panel.SetShown(true);
  ui::Button& b = panel.Add<ui::Button>("sound", {0, 0, 60, 48});
  b.textSize = 26;
  b.playSound = false;  // the handler plays it, by the switch before the click
  b.onClick = [] { SoundButtonClick::ClickIt(); };
  world.AddComponent<SoundControl>(o).soundBtn = &b;
}

void AudioControl::SetAudio() { audioS = Prefs_GetInt(keys::kSound) == 1; }

void AudioControl::Play(eng::Sfx sfx, float volume) {
  if (!audioS) return;
  if (eng::Audio* audio = Game_App().audio()) audio->Play(sfx, volume);
}

void AudioControl::PlayPaper() { Play(eng::Sfx::Paper, 0.8f); }
void AudioControl::PlayPaper1() { Play(eng::Sfx::Paper1, 0.8f); }
void AudioControl::PlayKnock() { Play(eng::Sfx::Knock, 0.8f); }
void AudioControl::PlayBrush() { Play(eng::Sfx::Brush, 1.0f); }
void AudioControl::PlayButton() { Play(eng::Sfx::Button, 0.8f); }
void AudioControl::PlayApplause() { Play(eng::Sfx::Applause, 0.8f); }
void AudioControl::PlayConfetti() { Play(eng::Sfx::Confetti, 0.8f); }
// Does not test `audioS`, so applause already playing can be stopped after the sound is switched
// off.
void AudioControl::StopApplause() {
  if (eng::Audio* audio = Game_App().audio()) audio->Stop(eng::Sfx::Applause);
}

void SetPanel::OpenPanel(ui::Panel* panel, float seconds, std::function<void()> onOpened) {
  Open();
  if (panel) panel->Open(seconds, std::move(onOpened));
}

void SetPanel::ClosePanel(ui::Panel* panel, float seconds) {
  // The flag drops at once, before the panel has finished scaling away, and does so even when
  // `panel` is null.
  Close();
  if (panel) panel->Close(seconds);
}

}  // namespace fs
