// Typed text is cleaned before it is kept, and edited by whole characters.
#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"

namespace fs {
namespace {

TEST(Utf8, GivenTextsOfEachKind_WhenCutAtACharacterCount_ThenWholeCharactersAreKept) {
  struct Case {
    const char* what;
    std::string text;
    // Counts code points, not bytes: "ğüşİöç" cut at 3 keeps "ğüş", which is six bytes in UTF-8.
    size_t count;
    std::string cut;
  } cases[] = {
      {"short", "Ali", 5, "Ali"},
      {"ASCII", "ABCDEF", 4, "ABCD"},
      {"Turkish letters", "ğüşİöç", 3, "ğüş"},
      {"an emoji is one character", "a\U0001F600b", 2, "a\U0001F600"},
      {"none", "abc", 0, ""},
      {"empty", "", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8_CutCodePoints(c.text, c.count), c.cut);
  }
}

TEST(Utf8, GivenMalformedOrControlBytes_WhenCleaned_ThenOnlyWellFormedPrintableTextIsKept) {
  struct Case {
    const char* what;
    // Some inputs are written as two adjacent literals because a hex escape takes every hex digit
    // that follows. In "a\x80" "b" the split stops the letter b from being read as part of the
    // escape.
    std::string in, out;
  } cases[] = {
      {"Turkish text stays", "Ayşe İğdır", "Ayşe İğdır"},
      {"a stray continuation byte", "a\x80" "b", "ab"},
      {"a cut-off sequence at the end", "ab\xC4", "ab"},
      {"an overlong slash", "a\xC0\xAF" "b", "ab"},
      {"an encoded surrogate", "a\xED\xA0\x80" "b", "ab"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
      {"tab, newline and DEL", "a\tb\nc\x7F" "d", "abcd"},
      {"an emoji stays", "x\U0001F600", "x\U0001F600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8_Clean(c.in), c.out);
  }
  // The second argument decides whether a tab survives. The table above leaves it out and expects
  // tabs to go; false must keep them.
  EXPECT_EQ(Utf8_Clean("a\tb", false), "a\tb");
}

TEST(Utf8, GivenTexts_WhenTheLastCodePointIsRemoved_ThenAllOfItsBytesGo) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "ab"}, {"aş", "a"}, {"a€", "a"}, {"a\U0001F600", "a"}, {"İ", ""}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string s = c.in;
    // The last input is empty, so removal must also leave an empty string as it is.
    Utf8_PopBack(s);
    EXPECT_EQ(s, c.out);
  }
}

}  // namespace
}  // namespace fs
