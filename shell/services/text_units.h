// Lengths of texts as the hosted records count them: in 16-bit units, the units of UTF-16. A
// character of the Basic Multilingual Plane (Latin, Turkish letters, suit symbols) is one unit;
// one beyond it (most emoji, for instance) is two, a surrogate pair.
//
// The game's texts are UTF-8. A cut at N units never splits a pair: a character that would not
// fit whole is left out, so the result is at most N units and still a text a server accepts.
// Bytes that are not well-formed UTF-8 count as one unit each and come out as U+FFFD, the
// replacement character (as a conversion to UTF-16 would make them), so every result is valid
// UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fs {

// The text's length in UTF-16 units.
size_t TextUnits_Count(std::string_view utf8);
// The longest start of the text that is at most `maxUnits` units and ends on a whole character.
// A text of at most `maxUnits` units comes back whole.
std::string TextUnits_Cut(std::string_view utf8, size_t maxUnits);

}  // namespace fs
