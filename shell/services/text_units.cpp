/*
 * Measures and cuts UTF-8 text by walking it one character at a time. Decode gives the character
 * and the bytes it took, at least 1 even for a bad byte, so both loops move forward and end. They
 * call it only while text is left, because it reads the first byte unchecked.
 */
#include "shell/services/text_units.h"

#include <cstdint>

namespace fs {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The character at the start of `text` and how many bytes it takes; an ill-formed byte gives
// the replacement character and 1.
char32_t Decode(std::string_view text, size_t* length) {
  const auto byte = [&](size_t i) { return uint8_t(text[i]); };
  const uint8_t lead = byte(0);
  *length = 1;
  if (lead < 0x80) return lead;
  size_t need;
  char32_t c, min;
  // C0 and C1 could begin only overlong forms, so two-byte leads start at C2; leads above F4 would
  // pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, c = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, c = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, c = lead & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  // A sequence cut short by the end of the text costs one byte here; its remaining bytes are then
  // decoded, and replaced, one by one.
  if (text.size() < need + 1) return kReplacement;
  for (size_t i = 1; i <= need; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return kReplacement;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates written as UTF-8, and beyond the last character.
  if (c < min || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return kReplacement;
  *length = need + 1;
  return c;
}

void Append(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(char(c));
  } else if (c < 0x800) {
    out->push_back(char(0xC0 | (c >> 6)));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(char(0xE0 | (c >> 12)));
    out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  } else {
    out->push_back(char(0xF0 | (c >> 18)));
    out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(char(0x80 | (c & 0x3F)));
  }
}

size_t Units(char32_t c) { return c >= 0x10000 ? 2 : 1; }

}  // namespace

size_t TextUnits_Count(std::string_view utf8) {
  size_t units = 0;
  for (size_t length; !utf8.empty(); utf8.remove_prefix(length)) units += Units(Decode(utf8, &length));
  return units;
}

std::string TextUnits_Cut(std::string_view utf8, size_t maxUnits) {
  std::string out;
  out.reserve(utf8.size());
  size_t units = 0;
  for (size_t length; !utf8.empty(); utf8.remove_prefix(length)) {
    char32_t c = Decode(utf8, &length);
    // Tested before adding: with 9 of 10 units used, an emoji of two units ends the cut, even if a
    // one-unit character follows.
    if (units + Units(c) > maxUnits) break;
    units += Units(c);
    // A real U+FFFD in the text is three bytes long, so length 1 marks a bad byte.
    if (c == kReplacement && length == 1 && uint8_t(utf8[0]) >= 0x80)
      Append(&out, kReplacement);
    else
      out.append(utf8.substr(0, length));
  }
  return out;
}

}  // namespace fs
