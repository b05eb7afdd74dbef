/*
 * Supplies the shell's language choice, preference defaults and sound effects; the play calls all
 * pass through one on/off check, whose flag SetAudio reads from the preferences.
 */
#include "shell/shell_components.h"

#include <ctime>

#include "engine/app.h"
#include "shell/game_context.h"
#include "shell/set_player_prefs.h"

namespace fs {

std::string_view Tr(std::string_view turkish, std::string_view english) {
  return LanguageControl::tr ? turkish : english;
}

// The titles are chosen once, at the start; a later change of language needs this to run again.
void LanguageControl::Start() {
  p1TrumpIconTxt = Tr("KOZ", "TRUMP");
  p1TenderTitle = Tr("İHALE", "TENDER");
  p1OpenedNumberTitle = Tr("AÇILAN", "OPENED");
  p1TakenNumberTitle = Tr("ALINAN", "TAKEN");
  p1TakesCountTitle = Tr("TOPLAM", "TOTAL");
  eng::Redraw_Request();
}

void SetPlayerPrefs::Start() { SetPlayerPrefs_WriteDefaults(Prefs(), LanguageControl::tr, std::time(nullptr)); }

// Only a stored 1 means on. The result is cached, so call this after changing the preference.
void AudioControl::SetAudio() { audioS = Prefs_GetInt("sound") == 1; }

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
// Does not look at audioS, so applause already playing can be stopped after sound is switched off.
void AudioControl::StopApplause() {
  if (eng::Audio* audio = Game_App().audio()) audio->Stop(eng::Sfx::Applause);
}

}  // namespace fs
