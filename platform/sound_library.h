// The system's sound library (ALSA) prints its own lines on stderr when a device cannot be
// opened: nine of them on a machine without a sound card, before the game's one line saying that
// sound is muted. This keeps those lines quiet.
#pragma once

namespace fs::eng {

// Silences the sound library's error lines for the rest of the run. Harmless when the library
// is not installed; call before the sound device is opened.
void SoundLibrary_Quiet();

}  // namespace fs::eng
