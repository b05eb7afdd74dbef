#include "shell/shared/game_context.h"

#include <stdexcept>

namespace fs {
namespace {

eng::App* g_app = nullptr;

}  // namespace

eng::App& Game_App() {
  if (!g_app) throw std::logic_error("the game has no app: build the scene through its builder");
  return *g_app;
}
void Game_SetApp(eng::App* app) { g_app = app; }
bool Game_HasApp() { return g_app != nullptr; }

eng::World& Game_World() { return Game_App().world(); }
eng::Tweens& Game_Tweens() { return Game_App().tweens(); }
eng::Sequences& Game_Sequences() { return Game_App().sequences(); }
Rng& Game_Rng() { return Game_App().rng(); }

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
