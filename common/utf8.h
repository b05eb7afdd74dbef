// UTF-8 text as the game keeps it, measured and cut the way the stored settings count it.
//
// Texts are kept and stored as UTF-8. Lengths that the stored settings limit (a seat's name, at
// most 10) count UTF-16 code units: a letter of the Basic Multilingual Plane (Latin, Turkish
// "ğüşİöç") is one unit, a character beyond it (most emoji) is two, a surrogate pair. A cut
// never splits such a pair: half a character cannot be written as UTF-8.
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

// UTF-16 code units of a well-formed UTF-8 text.
size_t Utf8_Utf16Length(std::string_view text);

// Code points of a well-formed UTF-8 text.
size_t Utf8_CodePoints(std::string_view text);

// The longest start of a well-formed `text` that has at most `units` UTF-16 code units. When the
// cut would fall inside a surrogate pair it falls before the pair: the result may then be one
// unit short.
std::string Utf8_CutUtf16(std::string_view text, size_t units);

// Removes the last code point of a well-formed text (all of its bytes); nothing when empty.
void Utf8_PopBack(std::string& text);

}  // namespace fs
