// The road from launch to the table on the simulated clock, through the real scenes, the real
// settings file and the real embedded hosted database.
#include <gtest/gtest.h>

#include "engine/url.h"
#include "platform/device_info.h"
#include "shell/error_log.h"
#include "shell/services/text_units.h"
#include "shell/shared/check_open_time.h"
#include "startup_fixture.h"

namespace fs::test {
namespace {

// Taken through the check's own parser, so the cases below can plant values just below, at or
// above the running build's number without fixing it here.
int GameVersion() { return DeviceCheck_VersionNumber(eng::Device_Version()); }

TEST(Startup, GivenAFirstStart_ThenLaunchCheckAndTableFollowWithOneDeviceRecordAndTheStoredKeys) {
  // Declared ahead of every Game, so the faked probe is in place before launch and the earlier one
  // returns only after the games are gone.
  FakeNetwork net(true);
  stdfs::path dir = FreshDir("first");
  {
    // The inner scope closes this game before the next one opens the same folder; the settings and
    // hosted rows on disk are all that pass between them.
    Game g(GameOptions().In(dir));
    g.Launch();
    EXPECT_EQ(g.app.CurrentScene(), kSceneLaunch);
    // The icon grows for 2 s; the check scene follows.
    g.Run(1.9f);
    EXPECT_EQ(g.app.CurrentScene(), kSceneLaunch);
    // 1.9 s have run, so this window ends at 2.4 s: the scene may change neither before 1.9 s nor
    // much after 2 s.
    ASSERT_TRUE(g.RunUntil([&] { return g.app.CurrentScene() == kSceneCheck; }, 0.5f));
    ASSERT_TRUE(g.RunUntil([&] { return g.AtTable(); }, 1.0f)) << "all four steps, well before the time-out";
    auto rows = g.Rows("deviceinfo/");
    ASSERT_EQ(RecordCount(rows, "deviceinfo"), 1);
    // With exactly one record, any row leads to its key: "deviceinfo/abc/date" loses the prefix to
    // give "abc/date", and the cut at the slash leaves "abc".
    std::string key = rows.begin()->first.substr(std::string("deviceinfo/").size());
    key = key.substr(0, key.find('/'));
    std::string at = "deviceinfo/" + key + "/";
    EXPECT_EQ(rows[at + "name"], TextUnits_Cut(eng::Device_Name(), 100));
    EXPECT_EQ(rows[at + "model"], TextUnits_Cut(eng::Device_Model(), 100));
    // StoredNumber puts '#' in front, so a version stored as text instead of as an integer fails
    // here even when its digits agree.
    EXPECT_EQ(rows[at + "version"], StoredNumber(GameVersion()));
    EXPECT_EQ(rows[at + "date"].size(), 18u);
    EXPECT_EQ(rows[at + "installerName"], "");
    EXPECT_EQ(rows[at + "token"], std::string(ErrorLog_WriteToken()));
    // The six leaves read above are the whole record; a seventh would fail here.
    EXPECT_EQ(rows.size(), 6u);
    EXPECT_EQ(g.app.store()->GetInt(keys::kDeviceInfo1), 1);
    EXPECT_FALSE(g.app.store()->GetString(keys::kSetOpenTime).empty());
    // The login event is recorded on this machine.
    ASSERT_TRUE(g.services->analytics().Flush(std::chrono::seconds(5)));
    // Analytics rows live in their own file, read directly from disk, which is why the flush has
    // to come first.
    auto events = HostedRows(dir, "events/", "analytics.db");
    ASSERT_EQ(RecordCount(events, "events"), 1);
    // The map sorts by path, so within this single record the date's row comes first and the event
    // name's row next.
    EXPECT_EQ(events.begin()->second.size(), 18u) << "the date";
    EXPECT_EQ(std::next(events.begin())->second, std::string(kAnalyticsLogin));
    // The token belongs in the stored record but must not reach any log line.
    for (const std::string& line : g.log) EXPECT_EQ(line.find(ErrorLog_WriteToken()), std::string::npos) << line;
  }
  {
    Game again(GameOptions().In(dir));
    ASSERT_TRUE(again.ToCheck());
    ASSERT_TRUE(again.RunUntil([&] { return again.AtTable(); }, 1.0f));
    EXPECT_EQ(RecordCount(again.Rows("deviceinfo/"), "deviceinfo"), 1) << "a second start sends no second record";
  }
  stdfs::remove_all(dir);
}

TEST(Startup, GivenADatabaseThatDoesNotAnswer_ThenTheTimeOutDecidesByTheNetwork) {
  // A server that refuses at once: the sign-in fails and nothing more happens until 8 s.
  for (bool reachable : {true, false}) {
    SCOPED_TRACE(reachable ? "network reachable" : "no network");
    // Reachable at first in both passes, because a check that finds no network on entry never
    // starts its time-out; the pass's own value is set once the check is running.
    FakeNetwork net(true);
    Game g(GameOptions().Server("postgresql://game@127.0.0.1:1/none?connect_timeout=1"));
    ASSERT_TRUE(g.ToCheck());
    net.Set(reachable);
    // 7.8 s is 468 frames and the 0.2 s below 12 more: 480 frames, or 8 s, on top of the one
    // ToCheck ran. The two looks therefore fall on either side of the time-out.
    g.Run(7.8f);
    EXPECT_EQ(g.app.CurrentScene(), kSceneCheck);
    EXPECT_FALSE(g.check().authOk);
    g.Run(0.2f);
    if (reachable) {
      EXPECT_TRUE(g.AtTable()) << "the table opens with the check unfinished";
      continue;
    }
    FirebaseDeviceControl& c = g.check();
    EXPECT_FALSE(c.spinner1->visible);
    EXPECT_TRUE(c.tryAgainBtn->visible);
    EXPECT_EQ(c.loadingPnlTxt->text,
              "Failed to retrieve information, please try again after checking your internet connection.");
    EXPECT_EQ(c.tryAgainBtn->text, "Try Again");
    // Try again: the whole check runs again, with the same version number.
    int appv = FirebaseDeviceControl::appv;
    // Press runs one frame for the touch and one for the release, so the lines below see the panel
    // after the button has acted.
    g.Press(*c.loadingPnl, "tryAgainBtn");
    EXPECT_TRUE(c.spinner1->visible);
    EXPECT_FALSE(c.tryAgainBtn->visible);
    EXPECT_TRUE(c.loadingPnlTxt->text.empty());
    // appv is static and outlives a single run of the check, so a retry must arrive at the same
    // number and not build on the old one.
    EXPECT_EQ(FirebaseDeviceControl::appv, appv);
    EXPECT_EQ(c.checkOk, 0);
    // A full 8 s counted from the retry: the time-out starts afresh and does not carry on from the
    // first run.
    g.Run(8.1f);
    EXPECT_TRUE(c.tryAgainBtn->visible) << "timed out again";
  }
}

TEST(Startup, GivenNoNetworkAtTheCheck_ThenTheCheckWaitsForTheSecondTryAgainWhichRestartsFromLaunch) {
  // Unreachable before the scene opens, unlike the time-out test, so this takes the path where no
  // step of the check begins.
  FakeNetwork net(false);
  Game g(GameOptions().Turkish());
  ASSERT_TRUE(g.ToCheck());
  FirebaseDeviceControl& c = g.check();
  EXPECT_TRUE(c.internetImg->visible);
  EXPECT_FALSE(c.spinner1->visible);
  EXPECT_TRUE(c.tryAgainBtn1->visible);
  EXPECT_EQ(c.loadingPnlTxt->text,
            "Bilgiler alınamadı lütfen internet bağlantınızı kontrol ettikten sonra yeniden deneyin.");
  EXPECT_EQ(c.tryAgainBtn1->text, "Yeniden Dene");
  EXPECT_FALSE(g.app.store()->GetString(keys::kSetOpenTime).empty()) << "stored whether or not the check runs";
  // Longer than the 8 s time-out, so a check that had started would have left its mark by now.
  g.Run(9);
  EXPECT_EQ(g.app.CurrentScene(), kSceneCheck) << "the check never started: no time-out";
  EXPECT_FALSE(g.app.store()->HasKey(keys::kDeviceInfo1));
  net.Set(true);
  // This is tryAgainBtn1, not the time-out's tryAgainBtn: it goes back to the launch scene, where
  // the other repeats the check in place.
  g.Press(*c.loadingPnl, "tryAgainBtn1");
  EXPECT_FALSE(c.internetImg->visible);
  EXPECT_TRUE(c.spinner1->visible);
  EXPECT_FALSE(c.tryAgainBtn1->visible);
  // 2.9 s and then 0.2 s put the two looks at about 2.9 s and 3.1 s after the press, around the 3
  // s delay.
  g.Run(2.9f);
  EXPECT_EQ(g.app.CurrentScene(), kSceneCheck);
  g.Run(0.2f);
  EXPECT_EQ(g.app.CurrentScene(), kSceneLaunch) << "3 s later the whole start-up runs again";
  // The 4 s must cover the launch scene's 2 s again as well as the check.
  ASSERT_TRUE(g.RunUntil([&] { return g.AtTable(); }, 4));
}

// What the hosted database holds, and where the check ends.
struct HostedCase {
  const char* name;
  // Runs on the empty data folder before the Game exists, so the values are already on disk when
  // the check first reads them.
  std::function<void(const stdfs::path&)> plant;
  // Table is reached within a second of the check; TableAfterTimeout means a step never completes
  // and the 8 s limit opens the table; the last two stop at a panel for good.
  enum End { Table, TableAfterTimeout, ForcedUpdate, Sorry } end;
};

TEST(Startup, GivenDamagedOrTellingHostedValues_ThenEachTakesItsRoadAndNothingCrashes) {
  // This machine's own model and name, so that a planted list entry is sure to match it.
  const std::string model = eng::Device_Model(), name = eng::Device_Name();
  const int appv = GameVersion();
  const HostedCase cases[] = {
      {"empty trees", [](const stdfs::path&) {}, HostedCase::Table},
      {"the required version equal to the game's",
       [&](const stdfs::path& d) { Plant(d, "forceVersionUpdate/android", {{"min", int64_t(appv)}}); },
       HostedCase::Table},
      {"the required version as text, lower",
       [&](const stdfs::path& d) { Plant(d, "forceVersionUpdate/android", {{"min", std::to_string(appv - 1)}}); },
       HostedCase::Table},
      {"a higher required version, the last leaf read",
       [&](const stdfs::path& d) {
         // The 0 in the first branch would let the game through by itself; the forced update must
         // come from appv + 1 in the second, so an earlier low leaf cannot settle the answer.
         Plant(d, "forceVersionUpdate/a", {{"x", int64_t(0)}});
         Plant(d, "forceVersionUpdate/b", {{"y", int64_t(appv + 1)}});
       },
       HostedCase::ForcedUpdate},
      {"a version leaf that is not a number",
       [](const stdfs::path& d) { Plant(d, "forceVersionUpdate/android", {{"min", std::string("1.2")}}); },
       HostedCase::TableAfterTimeout},
      {"a version leaf beyond 32 bits",
       [](const stdfs::path& d) { Plant(d, "forceVersionUpdate/android", {{"min", int64_t(1) << 33}}); },
       HostedCase::TableAfterTimeout},
      {"a version tree three levels deep",
       [](const stdfs::path& d) { Plant(d, "forceVersionUpdate/android/min", {{"v", int64_t(1)}}); },
       HostedCase::TableAfterTimeout},
      {"a listed model",
       [&](const stdfs::path& d) { Plant(d, "badDevice/models", {{"a", std::string("other")}, {"b", model}}); },
       HostedCase::Sorry},
      {"a listed device name",
       [&](const stdfs::path& d) { Plant(d, "badDevice/names", {{"a", name}}); }, HostedCase::Sorry},
      {"a listed name of 500 characters",
       [](const stdfs::path& d) { Plant(d, "badDevice/names", {{"a", std::string(500, 'x')}}); },
       HostedCase::Table},
      {"a bad-device tree three levels deep",
       [&](const stdfs::path& d) { Plant(d, "badDevice/names/deeper", {{"a", name}}); }, HostedCase::Table},
  };
  FakeNetwork net(true);
  for (const HostedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps one case's planted values and stored keys out of the next.
    stdfs::path dir = FreshDir("values");
    c.plant(dir);
    Game g(GameOptions().In(dir));
    ASSERT_TRUE(g.ToCheck());
    // Enough for a check that completes, and far short of the time-out, so a stalled step can
    // still be told from a finished one.
    g.Run(1.0f);
    switch (c.end) {
      case HostedCase::Table: EXPECT_TRUE(g.AtTable()); break;
      case HostedCase::TableAfterTimeout:
        EXPECT_EQ(g.app.CurrentScene(), kSceneCheck);
        EXPECT_FALSE(g.check().versionOk);
        EXPECT_EQ(g.check().checkOk, 2);
        // With the second already run this makes 8.2 s, just past the time-out; the network is
        // reachable, so the table opens.
        g.Run(7.2f);
        EXPECT_TRUE(g.AtTable());
        break;
      case HostedCase::ForcedUpdate:
      case HostedCase::Sorry: {
        // The check object is asked for only in the branches that are still on the check scene.
        FirebaseDeviceControl& check = g.check();
        bool update = c.end == HostedCase::ForcedUpdate;
        // Exactly one of the two panels may show: a forced update expects true here and false on
        // the next line, a listed device the reverse.
        EXPECT_EQ(check.forceUpdatePnl->IsShown(), update);
        EXPECT_EQ(check.sorryPnl->IsShown(), !update);
        EXPECT_FALSE(check.loadingPnl->IsShown());
        g.Run(9);
        EXPECT_EQ(g.app.CurrentScene(), kSceneCheck) << "the panel stays; the table does not load";
        break;
      }
    }
    // The services work in this folder, so they go before it is removed; the reset in Game's
    // destructor then finds nothing left to release.
    g.services.reset();
    stdfs::remove_all(dir);
  }
}

TEST(Startup, GivenTheForcedUpdateAndSorryPanels_ThenTheirButtonsOpenTheStorePageOrQuit) {
  FakeNetwork net(true);
  std::vector<std::string> opened;
  // Records each address and reports success, so the button's whole path runs without a browser
  // opening.
  eng::UrlOpener previous = eng::Url_SetOpener([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  {
    stdfs::path dir = FreshDir("update");
    Plant(dir, "forceVersionUpdate/android", {{"min", int64_t(GameVersion() + 1)}});
    Game g(GameOptions().In(dir));
    ASSERT_TRUE(g.ToCheck());
    ASSERT_TRUE(g.RunUntil([&] { return g.check().forceUpdatePnl->IsShown(); }, 1));
    FirebaseDeviceControl& c = g.check();
    EXPECT_EQ(c.goToGooglePlayBtn->text, "Go to the google play");
    g.Press(*c.forceUpdatePnl, "goToGooglePlayBtn");
    // Stops the test unless there is exactly one entry, since opened[0] is read next.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(StartupScenes_StorePage()));
    EXPECT_NE(opened[0].find("pli=1"), std::string::npos);
    EXPECT_FALSE(g.app.QuitRequested());
  }
  {
    stdfs::path dir = FreshDir("sorry");
    Plant(dir, "badDevice/names", {{"a", eng::Device_Name()}});
    Game g(GameOptions().In(dir).Turkish());
    ASSERT_TRUE(g.ToCheck());
    ASSERT_TRUE(g.RunUntil([&] { return g.check().sorryPnl->IsShown(); }, 1));
    EXPECT_EQ(g.check().closeBtn->text, "Kapat");
    g.Press(*g.check().sorryPnl, "closeBtn");
    EXPECT_TRUE(g.app.QuitRequested());
  }
  eng::Url_SetOpener(previous);
}

TEST(Startup, GivenVersionTexts_ThenTheVersionNumberIsTheirDigitsOrZero) {
  struct Case {
    const char* text;
    // Dots drop out and the rest is read as one decimal number: "0.1.0" becomes "010", which is
    // 10. "2147.483647" is the largest 32-bit value and is kept; "21474.83648" is one more and
    // gives 0, as do letters and texts without digits.
    int number;
  } cases[] = {{"2.10.3", 2103}, {"0.1.0", 10}, {"7", 7}, {"", 0}, {"1.2a", 0}, {"21474.83648", 0},
               {"2147.483647", 2147483647}, {"..", 0}, {"-1.2", -12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // New for each text, so pieces of one version cannot run into the next; only the returned
    // number is compared.
    std::vector<std::string> parts;
    std::string joined;
    EXPECT_EQ(DeviceCheck_VersionNumber(c.text, &parts, &joined), c.number);
  }
}

}  // namespace
}  // namespace fs::test
