// Only plain web addresses reach the browser; everything else is refused before the system sees
// it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/url.h"

namespace fs::eng {
namespace {

// Checks the test for web addresses on its own, then Url_Open with a recording opener in place of
// the system's, so no browser starts. Refused addresses must return false without reaching the
// opener.
TEST(Url, GivenAddressesOfEachKind_ThenOnlyHttpAndHttpsWithAHostAreWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  } cases[] = {
      {"https://fourseat.example.org/privacy", true},
      {"HTTP://Example.com", true},
      {"https://example.com?x=1#top", true},
      {"https://", false},
      {"https:///path", false},
      {"https://@evil", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"example.com", false},
      {"", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n", false},
      {"https://exämple.com", false},
      {"--help https://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Url_IsWebAddress(c.address), c.web) << c.address;
}

TEST(Url, GivenARecordingOpener_ThenAcceptedAddressesReachItAndRefusedOnesNever) {
  std::vector<std::string> opened;
  UrlOpener previous = Url_SetOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  EXPECT_TRUE(Url_Open("https://example.com/terms"));
  EXPECT_FALSE(Url_Open("file:///tmp/x"));
  EXPECT_FALSE(Url_Open("https://example.com/\x01"));
  // The recording opener refers to the local `opened`, so it is replaced before the test returns.
  Url_SetOpener(std::move(previous));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/terms"});
}

}  // namespace
}  // namespace fs::eng
