// Names are cut at 10 UTF-16 units and stored as UTF-8; typed text is cleaned before it is kept.
#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"

namespace fs {
namespace {

TEST(Utf8, GivenTextsOfEachKind_WhenCutAtTenUtf16Units_ThenNoCharacterIsSplit) {
  struct Case {
    const char* what;
    std::string text;
    std::string cut;
  } cases[] = {
      {"ASCII, short", "Ali", "Ali"},
      {"ASCII, exactly 10", "ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"ASCII, 12", "ABCDEFGHIJKL", "ABCDEFGHIJ"},
      {"Turkish letters, one unit each", "ğüşİöçĞÜŞıab", "ğüşİöçĞÜŞı"},
      {"emoji ending exactly at 10", "ABCDEFGH\U0001F600x", "ABCDEFGH\U0001F600"},
      {"emoji across the boundary: cut before it", "ABCDEFGHI\U0001F600", "ABCDEFGHI"},
      {"only emoji", "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605",
       "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604"},
      {"three-byte letters", "€€€€€€€€€€€", "€€€€€€€€€€"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string cut = Utf8_CutUtf16(c.text, 10);
    EXPECT_EQ(cut, c.cut);
    EXPECT_LE(Utf8_Utf16Length(cut), 10u);
    EXPECT_EQ(Utf8_Clean(cut), cut) << "the cut is well-formed UTF-8";
  }
}

TEST(Utf8, GivenMalformedOrControlBytes_WhenCleaned_ThenOnlyWellFormedPrintableTextIsKept) {
  struct Case {
    const char* what;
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
    Utf8_PopBack(s);
    EXPECT_EQ(s, c.out);
  }
  EXPECT_EQ(Utf8_CodePoints("ağ\U0001F600"), 3u);
  EXPECT_EQ(Utf8_Utf16Length("ağ\U0001F600"), 4u);
}

}  // namespace
}  // namespace fs
