// Whether this session names a display for a window: an X11 or Wayland display in the
// environment, or a video driver chosen by hand (SDL_VIDEODRIVER). Without one a window would
// only reach an invisible off-screen target.
#pragma once

namespace fs::eng {

bool Display_Named();

}  // namespace fs::eng
