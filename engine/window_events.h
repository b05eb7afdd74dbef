// Internal to engine/video.cpp: where the window's events come from.
#pragma once

#include <SDL.h>

namespace fs::eng {

// The file descriptor the window system's events arrive on (the X11 connection), or -1 where
// SDL does not say (another window system, the dummy driver).
int WindowEvents_Fd(SDL_Window* window);

}  // namespace fs::eng
