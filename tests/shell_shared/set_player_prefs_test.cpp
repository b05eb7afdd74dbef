// First-run defaults written into a real settings file.
#include "shell/shared/set_player_prefs.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_time_zone.h"
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <variant>

#include "common/date_text.h"
#include "common/log.h"

namespace fs {
namespace {

namespace stdfs = std::filesystem;
using fs::eng::KvStore;

using fs::test::ScopedTimeZone;

using Expected = std::variant<int32_t, std::string>;
// The alternative held by `value` is also the expected stored type: ExpectHolds and the key-list
// test branch on it, so 1 and "1" are different expectations.
struct ExpectedKey {
  std::string key;
  Expected value;
};

// A first start on 27.03.2026 at 23:30:00, Central European time: the clocks go forward two
// days later, and the gift days keep 23:30.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kStartText = "27.03.2026 23:30:00";

// The rows stand in the order of the writes, because the key-list test compares them index by
// index; a new default needs its row at the same place. Only the four names depend on the
// language. The tests take the total, 36, from this list's size.
std::vector<ExpectedKey> ExpectedDefaults(bool turkish) {
  const std::string p = turkish ? "Oyuncu " : "Player ";
  return {
      {"gameSpeed", "Fast"},
      {"sound", 1},
      {"ToTthrowPaper", 1},
      {"Name", p + "1"},
      {"P2Name", p + "2"},
      {"P3Name", p + "3"},
      {"P4Name", p + "4"},
      {"gameMode", 1},
      {"numberOfStarts", 5},
      {"whichPartGame", 0},
      {"background", 1},
      {"player1Avatar", 0},
      {"player2Avatar", 0},
      {"player3Avatar", 0},
      {"player4Avatar", 0},
      {"goldCount", 1000},
      {"betAmount", 50},
      {"giveGoldDaily1", 0},
      {"giveGoldDaily1Dtm", "27.03.2026 23:30:00"},
      {"giveGoldDaily2", 0},
      {"giveGoldDaily2Dtm", "28.03.2026 23:30:00"},
      {"giveGoldDaily3", 0},
      {"giveGoldDaily3Dtm", "29.03.2026 23:30:00"},
      {"giveGoldDaily4", 0},
      {"giveGoldDaily4Dtm", "30.03.2026 23:30:00"},
      {"giveGoldDaily5", 0},
      {"giveGoldDaily5Dtm", "31.03.2026 23:30:00"},
      {"giveGoldDaily6", 0},
      {"giveGoldDaily6Dtm", "01.04.2026 23:30:00"},
      {"giveGoldDaily7", 0},
      {"giveGoldDaily7Dtm", "02.04.2026 23:30:00"},
      {"gameCount", 0},
      {"showRatePanel", 2},
      {"showOtherPanel", 5},
      {"showSharePanel", 3},
      {"returnTheGold", 0},
  };
}

// Gives 2 + 4 * (1 + 6) = 30 keys, such as "player1RemainingNumber" and "p1first".
std::vector<std::string> KeysWithoutDefault() {
  std::vector<std::string> keys = {"SetOpenTime", "deviceinfo1"};
  for (const char* seat : {"1", "2", "3", "4"}) {
    keys.push_back(std::string("player") + seat + "RemainingNumber");
    for (const char* deal : {"first", "second", "third", "fourtht", "fifth", "sixth"})
      keys.push_back(std::string("p") + seat + deal);
  }
  return keys;
}

// Presence is checked first because a missing key reads as 0 or as an empty text, so an expected 0
// such as "gameCount" would pass without it. The ASSERT leaves only this helper; the caller's loop
// goes on to the next key.
void ExpectHolds(const KvStore& store, const ExpectedKey& e) {
  SCOPED_TRACE(e.key);
  ASSERT_TRUE(store.HasKey(e.key));
  if (const int32_t* v = std::get_if<int32_t>(&e.value)) {
    EXPECT_EQ(store.GetInt(e.key), *v);
    EXPECT_EQ(store.GetString(e.key), "") << "stored as a text";
  } else {
    EXPECT_EQ(store.GetString(e.key), std::get<std::string>(e.value));
  }
}

class SetPlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter separates tests in one process, the pid separates processes running together,
    // and the random number keeps clear of a folder left by an earlier process with the same pid.
    static std::atomic<int> counter{0};
    folder_ = stdfs::temp_directory_path() / ("fourseat-prefs-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(counter++) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(folder_);
    now_ = *DateText_Parse(kStartText);
    previousSink_ = Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
  }
  void TearDown() override {
    Log_SetSink(previousSink_);
    // With an error_code, a folder that cannot be removed is reported in `ec` instead of by an
    // exception out of TearDown.
    std::error_code ec;
    stdfs::remove_all(folder_, ec);
  }
  // Each call opens a new store on the same file. Used as `*Open()`, the temporary lives to the
  // end of the full expression, so it is gone before the next statement opens another. ASSERT
  // would not compile here, as it returns without a value.
  std::unique_ptr<KvStore> Open() {
    fs::eng::StoreOpenReport report;
    auto store = KvStore::Open(folder_ / "settings.db", &report);
    EXPECT_TRUE(report.ok) << report.error;
    return store;
  }

  // Built before SetUp runs, so kStartText is parsed in kZone; as the first member it is also
  // destroyed last.
  ScopedTimeZone zone_{kZone};
  stdfs::path folder_;
  std::time_t now_ = 0;
  LogSink previousSink_;
};

TEST_F(SetPlayerPrefsTest, GivenFreshStore_ThenEveryDefaultIsWrittenInTheLanguageOfTheStart) {
  for (bool turkish : {true, false}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    // The second language needs a file without keys: with the Turkish defaults still there, the
    // English pass would find every key and write nothing.
    stdfs::remove_all(folder_);
    stdfs::create_directories(folder_);
    const auto expected = ExpectedDefaults(turkish);
    EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*Open(), turkish, now_), int(expected.size()));
    auto store = Open();  // the values are in the file, not only in memory
    for (const auto& e : expected) ExpectHolds(*store, e);
  }
}

TEST_F(SetPlayerPrefsTest, GivenKeyList_ThenItIsEveryDefaultInTheOrderOfTheWrites) {
  const auto expected = ExpectedDefaults(false);
  const auto keys = SetPlayerPrefs_Keys();
  ASSERT_EQ(keys.size(), expected.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(keys[i].key, expected[i].key);
    if (const int32_t* v = std::get_if<int32_t>(&expected[i].value)) {
      EXPECT_EQ(keys[i].kind, DefaultKind::Int);
      EXPECT_EQ(keys[i].intValue, *v);
    } else {
      // The names depend on the language and the gift dates on the start time, so a text default
      // is worked out from both.
      EXPECT_EQ(DefaultKey_Text(keys[i], false, now_), std::get<std::string>(expected[i].value));
    }
  }
}

TEST_F(SetPlayerPrefsTest, GivenGiftDates_ThenEachIsTheStartPlusWholeDaysAtItsTimeOfDay) {
  auto store = Open();
  SetPlayerPrefs_WriteDefaults(*store, false, now_);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    auto day = DateText_Parse(store->GetString("giveGoldDaily" + std::to_string(k) + "Dtm"));
    ASSERT_TRUE(day.has_value());
    // Gift 1 is the start itself. Gift 3 is the first past the clock change: 2 * 86400 seconds
    // would land on 30.03.2026 00:30:00, while calendar days give 29.03.2026 23:30:00.
    EXPECT_EQ(*day, DateText_AddDays(now_, k - 1));
    EXPECT_EQ(DateText_Format(*day).substr(11), "23:30:00");
    EXPECT_EQ(store->GetInt("giveGoldDaily" + std::to_string(k)), 0);
  }
}

TEST_F(SetPlayerPrefsTest, GivenStoreHoldingSomeKeys_ThenTheyKeepTheirValuesAndOnlyMissingOnesAreWritten) {
  {
    // This store closes at the end of the block, so the next one has to take the three values from
    // the file.
    auto store = Open();
    ASSERT_TRUE(store->SetInt("goldCount", 0));
    ASSERT_TRUE(store->SetString("sound", "loud"));  // a key of the other type keeps it too
    ASSERT_TRUE(store->SetString("Name", "Ayşe"));
  }
  EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*Open(), false, now_), int(ExpectedDefaults(false).size()) - 3);
  auto store = Open();
  // A stored 0 counts as present; a check by value instead of by key would put 1000 here.
  EXPECT_EQ(store->GetInt("goldCount"), 0);
  EXPECT_EQ(store->GetInt("betAmount"), 50);
  EXPECT_EQ(store->GetString("sound"), "loud");
  EXPECT_EQ(store->GetString("Name"), "Ayşe");
  EXPECT_EQ(store->GetString("P2Name"), "Player 2");
}

TEST_F(SetPlayerPrefsTest, GivenFirstStartDone_WhenStartedAgainLaterInAnotherLanguage_ThenNothingIsWritten) {
  ASSERT_GT(SetPlayerPrefs_WriteDefaults(*Open(), true, now_), 0);
  {
    auto store = Open();
    ASSERT_TRUE(store->SetInt("goldCount", 1234));
    // Ten days later and in English, a rewrite would change both the names and the gift dates; the
    // name and the first date read below would show it.
    EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*store, false, now_ + 10 * 86400), 0);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("goldCount"), 1234);
  EXPECT_EQ(store->GetString("Name"), "Oyuncu 1");
  EXPECT_EQ(store->GetString("giveGoldDaily1Dtm"), kStartText);
}

TEST_F(SetPlayerPrefsTest, GivenFirstStart_ThenKeysWithoutDefaultStayAbsent) {
  SetPlayerPrefs_WriteDefaults(*Open(), false, now_);
  auto store = Open();
  for (const std::string& key : KeysWithoutDefault()) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key), 0);
  }
}

// Another program makes the file refuse the last default: the file takes none of them, this run
// reads them all, and the next start writes them all.
TEST_F(SetPlayerPrefsTest, GivenStoreRefusingAWrite_ThenNoneIsInTheFileAndTheNextStartWritesAll) {
  // Opening once creates the settings table, which CREATE TRIGGER needs.
  Open();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / "settings.db").c_str(), &db), SQLITE_OK);
  // "returnTheGold" comes last in the write order, behind 35 others, so finding "gameSpeed", the
  // first, absent later shows that the file takes the defaults together or not at all.
  const char* trigger =
      "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'returnTheGold' "
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;";
  ASSERT_EQ(sqlite3_exec(db, trigger, nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto store = Open();
    // The count is the full 36 although the file refuses: this run keeps the values, and the
    // refusal shows only in WaitUntilStored and WriteState, as one for the whole set.
    EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*store, false, now_), int(ExpectedDefaults(false).size()));
    for (const auto& e : ExpectedDefaults(false)) ExpectHolds(*store, e);
    EXPECT_FALSE(store->WaitUntilStored(std::chrono::seconds(20)));
    EXPECT_EQ(store->WriteState().refused, 1u);
  }
  EXPECT_FALSE(Open()->HasKey("gameSpeed"));
  ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*Open(), false, now_), int(ExpectedDefaults(false).size()));
  auto store = Open();
  for (const auto& e : ExpectedDefaults(false)) ExpectHolds(*store, e);
}

// Keys another program stored with values the store cannot read (a real, a blob, an integer
// beyond 32 bits) exist: the defaults leave them as they are, in the file too.
TEST_F(SetPlayerPrefsTest, GivenKeysHoldingValuesTheStoreCannotRead_ThenTheDefaultsLeaveThemAlone) {
  Open();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / "settings.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO settings VALUES('goldCount', 2.5), ('Name', X'00ff'), "
                         "('gameCount', 4294967296)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A key counts as held whatever the type of its value, so 36 - 3 = 33 are written.
  EXPECT_EQ(SetPlayerPrefs_WriteDefaults(*Open(), false, now_), int(ExpectedDefaults(false).size()) - 3);
  auto store = Open();
  for (const char* key : {"goldCount", "Name", "gameCount"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key), 0);
    EXPECT_EQ(store->GetString(key), "");
  }
  EXPECT_EQ(store->GetInt("betAmount"), 50);
  sqlite3_stmt* st = nullptr;
  // quote() writes each value as an SQL literal, so type and content are both compared: the blob
  // comes out as X'00FF'. Capitals sort first, which gives Name, gameCount, goldCount.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT quote(value) FROM settings WHERE key IN ('goldCount', 'Name', 'gameCount') "
                                   "ORDER BY key",
                               -1, &st, nullptr),
            SQLITE_OK);
  std::vector<std::string> raw;
  while (sqlite3_step(st) == SQLITE_ROW) raw.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  // sqlite3_close refuses with SQLITE_BUSY while a statement is still open, so the finalize comes
  // first.
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(raw, (std::vector<std::string>{"X'00FF'", "4294967296", "2.5"}));
}

}  // namespace
}  // namespace fs
