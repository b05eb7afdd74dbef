// Typing into a text field: the one handler that holds the keyboard focus gets the typed text
// and the editing keys; nothing else hears them.
//
// The system's text input (which turns key presses into text, input methods included) runs only
// while some handler has the focus: App::SetTextFocus starts and stops it.
#pragma once

#include <string_view>

#include "engine/math.h"

namespace fs::eng {

class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  // Typed text, UTF-8 as the system gave it (one character or an input method's whole word).
  virtual void OnText(std::string_view utf8) = 0;
  // An editing key pressed while focused: kKeyBackspace (also repeated while held), kKeyReturn,
  // kKeyKeypadEnter, kKeyTab, kKeyEscape, and any other key code.
  virtual void OnKey(int key) = 0;
  // Whether the handler can still take text (it is shown); the focus is dropped when not.
  virtual bool AcceptsText() const { return true; }
  // Whether a press at `p` (reference pixels) is on the handler: a press anywhere else drops the
  // focus.
  virtual bool Contains(Vec2 p) const = 0;
};

// Starts or stops the system's text input, when a window (or the headless video) is open.
void TextInput_Enable(bool on);

}  // namespace fs::eng
