// Kept apart from video.cpp: SDL's window-system header brings in Xlib's names.
#include "engine/window_events.h"

#include <SDL_syswm.h>

namespace fs::eng {

int WindowEvents_Fd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace fs::eng
