/*
 * Keeps one plain pointer, null until set; the observer is never deleted here.
 */
#include "common/game_observer.h"

namespace fs {
namespace {

GameObserver* g_observer = nullptr;

}  // namespace

GameObserver* Game_Observer() { return g_observer; }
void Game_SetObserver(GameObserver* observer) { g_observer = observer; }

}  // namespace fs
