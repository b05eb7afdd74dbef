// The Turkish-or-not decision from the locale variables.
#include "platform/system_language.h"

#include <gtest/gtest.h>

namespace fs::eng {
namespace {

// Runs SystemLanguage_IsTurkish over a table of values for LC_ALL, LC_MESSAGES and LANG, passed in
// as arguments so that the process environment plays no part. The first non-empty value in that
// order decides alone, whatever the later ones say.
struct Case {
  const char* name;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  bool turkish;
};

// A null pointer stands for an unset variable and "" for one set to nothing; both pass the
// decision on. "C" does not: with LC_MESSAGES "C" and LANG "tr_TR" the answer is false, because
// the search ends at "C".
constexpr Case kCases[] = {
    {"nothing set", nullptr, nullptr, nullptr, false},
    {"LANG Turkish UTF-8", nullptr, nullptr, "tr_TR.UTF-8", true},
    {"LANG bare tr", nullptr, nullptr, "tr", true},
    {"LANG upper case TR", nullptr, nullptr, "TR", true},
    {"LANG mixed case", nullptr, nullptr, "Tr_tr", true},
    {"LANG English", nullptr, nullptr, "en_US.UTF-8", false},
    {"LANG C", nullptr, nullptr, "C", false},
    {"LANG POSIX", nullptr, nullptr, "POSIX", false},
    {"LANG only t", nullptr, nullptr, "t", false},
    {"LC_ALL wins over LANG", "en_US.UTF-8", nullptr, "tr_TR.UTF-8", false},
    {"LC_ALL Turkish wins over English LANG", "tr_TR.UTF-8", "en_GB", "en_US", true},
    {"LC_MESSAGES wins over LANG", nullptr, "tr_TR", "en_US", true},
    {"LC_MESSAGES English over Turkish LANG", nullptr, "C", "tr_TR", false},
    {"empty LC_ALL skipped", "", nullptr, "tr_TR.UTF-8", true},
    {"empty LC_ALL and LC_MESSAGES skipped", "", "", "tr", true},
    {"all empty", "", "", "", false},
};

TEST(SystemLanguageTest, GivenLocaleVariables_ThenTurkishOnlyWhenTheFirstSetOneBeginsWithTr) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SystemLanguage_IsTurkish(c.lcAll, c.lcMessages, c.lang), c.turkish);
  }
}

}  // namespace
}  // namespace fs::eng
