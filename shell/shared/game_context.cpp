/*
 * Hands out the services of whichever app eng::App currently holds, keeping no pointer of its own.
 * Apart from Game_SetApp and Game_HasApp, each function here goes through Game_App and so throws
 * std::logic_error while no app is set.
 */
#include "shell/shared/game_context.h"

#include <stdexcept>

namespace fs {

eng::App& Game_App() {
  eng::App* app = eng::App::Current();
  if (!app) throw std::logic_error("the game has no app: build the scene through its builder");
  return *app;
}
void Game_SetApp(eng::App* app) { eng::App::SetCurrent(app); }
bool Game_HasApp() { return eng::App::Current() != nullptr; }

eng::World& Game_World() { return Game_App().world(); }
eng::Tweens& Game_Tweens() { return Game_App().tweens(); }
eng::Sequences& Game_Sequences() { return Game_App().sequences(); }
Rng& Game_Rng() { return Game_App().rng(); }

// The store is checked apart from the app: without one, the world and tweens stay reachable while
// the Prefs calls throw.
eng::KvStore& Prefs() {
  eng::KvStore* store = Game_App().store();
  if (!store) throw std::logic_error("the game has no settings store");
  return *store;
}
int Prefs_GetInt(std::string_view key) { return Prefs().GetInt(key); }
std::string Prefs_GetString(std::string_view key) { return Prefs().GetString(key); }
void Prefs_SetInt(std::string_view key, int value) { Prefs().SetInt(key, value); }
void Prefs_SetString(std::string_view key, std::string_view value) { Prefs().SetString(key, value); }

}  // namespace fs
