// A day after the check scene last started, the start button restarts the game from its launch
// scene instead of starting a match.
#include <gtest/gtest.h>

#include "match_test_support.h"
#include "shell/shared/check_open_time.h"
#include "shell/shared/prefs_keys.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;

TEST(OpenTime, GivenTheOpenTimeHasPassed_WhenStartIsPressed_ThenNoStakeIsTakenAndTheLaunchSceneLoads1sLater) {
  // The stored open time against the clock: passed, not yet passed, and absent.
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool reloads;
  } cases[] = {{"passed", "1000", true}, {"a day ahead", *OpenTime_Next(OpenTime_Now()), false},
               {"absent", std::nullopt, false}, {"not a number", "soon", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableOptions o;
    o.before = [&](eng::KvStore& s) {
      if (c.stored) s.SetString(keys::kSetOpenTime, *c.stored);
    };
    Table t(o);
    bool launched = false;
    t.app.RegisterScene(kSceneLaunch, [&](eng::App&) { launched = true; });
    ASSERT_TRUE(t.RunUntil([&] { return t.StartPanelReady(); }, 2));
    t.PressOn(*t.bet().betPnl, "startNewGame");
    t.Run(0.9f);
    EXPECT_FALSE(launched);
    // The reload takes the whole press; otherwise the match starts with its stake.
    EXPECT_EQ(t.Gold(), c.reloads ? 1000 : 950);
    t.seat1Auto = false;
    for (int i = 0; i < 12; ++i) t.app.Step(test::kFrame);  // the table may be gone: no seat plays
    EXPECT_EQ(launched, c.reloads);
    EXPECT_EQ(t.rec.starts.empty(), c.reloads);
  }
}

}  // namespace
}  // namespace fs
