/*
 * Takes the first non-empty locale value in order of precedence and tests its first two letters.
 */
#include "platform/system_language.h"

#include <cstdlib>
#include <initializer_list>

namespace fs::eng {

bool SystemLanguage_IsTurkish(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || value[0] == '\0') continue;
    // The first value set decides alone: LC_ALL=C gives false even with LANG=tr_TR.
    return (value[0] == 't' || value[0] == 'T') && (value[1] == 'r' || value[1] == 'R');
  }
  return false;
}

bool SystemLanguage_IsTurkish() {
  return SystemLanguage_IsTurkish(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace fs::eng
