// UTF-8 text as typed into a text field: cleaned of what cannot be kept, cut and edited by
// whole characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fs {

// The well-formed part of `text`: every malformed or overlong sequence, stray continuation byte,
// encoded surrogate and code point above U+10FFFF is dropped; with `dropControls`, so are the
// control characters (U+0000..U+001F, U+007F..U+009F). Typed text passes through this before it
// is kept.
std::string Utf8_Clean(std::string_view text, bool dropControls = true);

// The longest start of a well-formed `text` that has at most `codePoints` characters.
std::string Utf8_CutCodePoints(std::string_view text, size_t codePoints);

// Removes the last code point of a well-formed text (all of its bytes); nothing when empty.
void Utf8_PopBack(std::string& text);

}  // namespace fs
