// The running game's shared services, reached by the table screen's components: the app (world,
// clock, tweens, sequences, random source, audio) and the stored settings.
//
// Components reach each other through the static self-reference of their class, set when the
// component is created, so every one of them is reachable before any start callback runs.
#pragma once

#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/kv_store.h"

namespace fs {

// Set by the scene builder; the game has no app once that app has ended.
eng::App& Game_App();
void Game_SetApp(eng::App* app);
bool Game_HasApp();

eng::World& Game_World();
eng::Tweens& Game_Tweens();
eng::Sequences& Game_Sequences();
Rng& Game_Rng();

// The stored settings. Absent keys read 0 or the empty text.
eng::KvStore& Prefs();
int Prefs_GetInt(std::string_view key);
std::string Prefs_GetString(std::string_view key);
void Prefs_SetInt(std::string_view key, int value);
void Prefs_SetString(std::string_view key, std::string_view value);


}  // namespace fs
