// Opening a web page in the system's browser (the privacy-policy and terms links).
//
// Only web addresses are opened: "http://" or "https://" (either case) followed by a host, with
// no white space, no control characters and nothing outside printable ASCII. Anything else (a
// file, a program, a "javascript:" address, an empty text) is refused, logged with the tag "URL"
// and never reaches the system. The browser is started by SDL_OpenURL; nothing goes through a
// shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fs::eng {

// Whether `address` is a web address Url_Open would open.
bool Url_IsWebAddress(std::string_view address);

// Opens `address` in the browser. false when refused or when the system could not open it.
bool Url_Open(std::string_view address);

// What opens an accepted address. Tests put a recorder here, so no browser starts; an empty
// function restores the system's browser. Returns the previous opener (empty for the system's).
using UrlOpener = std::function<bool(const std::string& address)>;
UrlOpener Url_SetOpener(UrlOpener opener);

}  // namespace fs::eng
