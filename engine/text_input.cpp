/*
 * Switches SDL's text input on or off, once video is initialised.
 */
#include "engine/text_input.h"

#include <SDL.h>

namespace fs::eng {

void TextInput_Enable(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace fs::eng
