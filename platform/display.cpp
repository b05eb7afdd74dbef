#include "platform/display.h"

#include <cstdlib>
#include <initializer_list>

namespace fs::eng {

bool Display_Named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && value[0] != '\0') return true;
  }
  return false;
}

}  // namespace fs::eng
