// Whether the player's system speaks Turkish. The game shows Turkish texts when it does and
// English ones otherwise; nothing else about the system language is used.
//
// The locale variables decide, as the C library reads them for messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty. Turkish when that value begins with "tr"
// (any case): "tr_TR.UTF-8", "tr", "TR". Anything else ("en_US.UTF-8", "C", none set) is not.
#pragma once

namespace fs::eng {

bool SystemLanguage_IsTurkish();
// The same decision from explicit values (null: unset); for tests.
bool SystemLanguage_IsTurkish(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace fs::eng
