#include "common/utf8.h"

#include <algorithm>
#include <cstdint>

namespace fs {
namespace {

// The code point starting at text[i] and its length in bytes; length 0 when the bytes there are
// not a well-formed sequence.
struct Decoded {
  uint32_t cp = 0;
  size_t len = 0;
};

Decoded DecodeAt(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return uint8_t(text[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  size_t len;
  uint32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {};  // a continuation byte or 0xF8..0xFF
  }
  if (i + len > text.size()) return {};
  for (size_t k = 1; k < len; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Bytes of the sequence that starts with `lead` (1 for anything that is not a lead byte).
size_t SequenceLength(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string Utf8_Clean(std::string_view text, bool dropControls) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    Decoded d = DecodeAt(text, i);
    if (d.len == 0) {
      ++i;
      continue;
    }
    if (!(dropControls && IsControl(d.cp))) out.append(text.substr(i, d.len));
    i += d.len;
  }
  return out;
}

std::string Utf8_CutCodePoints(std::string_view text, size_t codePoints) {
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < codePoints; ++n) i += SequenceLength(uint8_t(text[i]));
  return std::string(text.substr(0, std::min(i, text.size())));
}

void Utf8_PopBack(std::string& text) {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (uint8_t(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

}  // namespace fs
