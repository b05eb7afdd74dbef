/*
 * Accepts an http or https address that names a host, then hands it to the installed opener or,
 * with none set, to SDL. Refusals and SDL failures are logged; an opener's false is passed on
 * unlogged. The opener is shared process-wide, without a lock.
 */
#include "engine/url.h"

#include <SDL.h>

#include "common/log.h"

namespace fs::eng {
namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

// `prefix` must be lower case, since only `text` is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool Url_IsWebAddress(std::string_view address) {
  size_t rest;
  if (StartsWithNoCase(address, "https://"))
    rest = 8;
  else if (StartsWithNoCase(address, "http://"))
    rest = 7;
  else
    return false;
  // Where char is signed, bytes from 0x80 up are negative and fail the first test.
  for (char c : address)
    if (c <= ' ' || c >= 0x7F) return false;  // white space, controls, anything not ASCII
  // A host: something before the path, the query or the fragment begins.
  std::string_view after = address.substr(rest);
  size_t end = after.find_first_of("/?#");
  std::string_view host = after.substr(0, end);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool Url_Open(std::string_view address) {
  if (!Url_IsWebAddress(address)) {
    std::string shown(address.substr(0, 200));
    for (char& c : shown)
      if (c < ' ' || c >= 0x7F) c = '?';
    Log_Warning("URL", "not a web address, not opened: \"" + shown + "\"");
    return false;
  }
  // A view need not end in a null; the copy does, as SDL requires.
  std::string a(address);
  if (const UrlOpener& opener = Opener()) return opener(a);
  if (SDL_OpenURL(a.c_str()) != 0) {
    Log_Warning("URL", a + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

UrlOpener Url_SetOpener(UrlOpener opener) {
  // A moved-from std::function is left unspecified, so the assignment must follow.
  UrlOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace fs::eng
