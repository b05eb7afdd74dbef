// Input as the game sees it: one pointer standing for a finger, window events, a few keys and
// typed text.
//
// The mouse plays the part of the touch screen: the left button pressed is a touch beginning,
// motion while it is held moves the touch, release ends it, and losing the window focus while
// it is held cancels it. Positions are reference pixels (the 1280x720 layout space) with the
// letterbox bars removed, so they may fall outside 0..1280 / 0..720 over the bars.
//
// Typed text arrives only while a text field has the keyboard focus (App::SetTextFocus): the
// system's text input then turns key presses, dead keys and input methods into UTF-8 text
// ("ş", "İ", an emoji), which no key code could carry.
#pragma once

#include <string>

#include "engine/math.h"

namespace fs::eng {

// Events carry Began, Moved, Ended and Canceled; Stationary is for per-frame touch state (held,
// not moved this frame) and never comes from PollEvents.
enum class PointerPhase { Began, Moved, Ended, Canceled, Stationary };

// Keycodes as plain ints (the values SDL uses), so game code needs no SDL header.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF12 = 0x40000045;
inline constexpr int kKeyKeypadEnter = 0x40000058;

struct InputEvent {
  // Exposed: the window showed again what was drawn (after mapping, or when uncovered).
  // Text: text typed into the focused field.
  enum class Type { Pointer, Quit, Resized, Key, Exposed, Text } type = Type::Pointer;
  PointerPhase phase = PointerPhase::Began;
  Vec2 pos;     // Pointer: reference pixels, letterbox removed. Resized: the new drawable size in pixels.
  int key = 0;  // Key: the keycode of a key pressed (auto-repeat is reported for Backspace only)
  std::string text;  // Text: UTF-8, as the system's text input gave it
};

}  // namespace fs::eng
