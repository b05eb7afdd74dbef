// Matches played on a settings file that does not take the writes, each fault made real: a disk
// that is full (a file-size limit in a child process), the file locked by another program, a
// trigger of another program that refuses the match's result, a read-only file. The match goes
// on and ends as the rules say, and no gold is lost or made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "common/log.h"
#include "match_test_support.h"
#include "tests/support/child_process.h"

namespace fs {
namespace {

using test::Table;
using test::TableOptions;
namespace stdfs = std::filesystem;

constexpr auto kLongWait = std::chrono::seconds(20);

// Another program's connection to the settings file.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    sqlite3_busy_timeout(db_, 5000);
  }
  ~OtherProgram() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // The stored integer, or nullopt when the key is absent.
  std::optional<int64_t> Int(const std::string& key) {
    sqlite3_stmt* st = nullptr;
    std::optional<int64_t> v;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return v;
  }
  // Refuses every write of `key` from now on, as a trigger of another program would.
  void Refuse(const std::string& key) {
    for (const char* when : {"INSERT", "UPDATE"})
      Exec("CREATE TRIGGER refuse_" + key + "_" + when + " BEFORE " + when + " ON settings WHEN NEW.key = '" + key +
           "' BEGIN SELECT RAISE(ABORT, 'not now'); END");
  }
  void Allow(const std::string& key) {
    for (const char* when : {"INSERT", "UPDATE"}) Exec("DROP TRIGGER refuse_" + key + "_" + when);
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The balance the rules give after the matches the observer saw, from the one before the first.
int RulesBalance(const test::Recorder& rec, int start) {
  int64_t gold = start;
  for (const auto& e : rec.ends) gold += Match_Settle(e.totals, e.stake).goldPaid - e.stake;
  return int(gold);
}

// Frames until the writes made so far have had their answer from the file and the game has seen
// it.
void LetTheFileAnswer(Table& t, float seconds = 0.1f) {
  for (float s = 0; s < seconds; s += test::kFrame) {
    t.store().WaitUntilStored(std::chrono::milliseconds(200));
    t.app.Step(test::kFrame);
  }
}

// The running match ends as the deal end ends it, the human alone on top (or, with `lost`, below
// seat 2).
void EndWithAWin(Table& t, bool lost = false) {
  for (int seat = 1; seat <= 4; ++seat)
    t.store().SetInt(Score_TotalKey(seat), seat == 1 ? 900 : seat == 2 && lost ? 1000 : 100);
  PlayManager::playManager->winningPlayer();
  t.finish().WriteResult();
  FinishPanel::finishPanel->OpenIt();
  t.finish().FinishIt();
}

class StoreFault : public ::testing::Test {
 protected:
  void SetUp() override {
    Log_SetSink([](LogLevel, std::string_view, std::string_view) {});
    folder_ = test::TempFolder("store-fault");
  }
  void TearDown() override {
    Log_SetSink({});
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path file() const { return folder_ / "settings.db"; }
  TableOptions InFile() const {
    TableOptions o;
    o.storeFile = file();
    return o;
  }
  // A table on the file with a Normal match running, its stake of 500 taken from 1000 and in the
  // file.
  std::unique_ptr<Table> NormalMatchOf500() const {
    TableOptions o = InFile();
    o.before = [](eng::KvStore& s) { s.SetInt("gameMode", 2); };
    auto t = std::make_unique<Table>(o);
    EXPECT_TRUE(t->StartMatch(2, 1));
    LetTheFileAnswer(*t);
    EXPECT_EQ(t->Gold(), 500);
    return t;
  }

  std::filesystem::path folder_;
};

// A full disk: the deal counter reads back from the store, so the match ends after its five deals
// and pays as the rules say; once there is room again the file gets all of it.
TEST_F(StoreFault, GivenAFullDisk_ThenTheMatchEndsAfterItsDealsAndTheFileGetsItAllOnceThereIsRoom) {
  { Table t(InFile()); }
  const TableOptions options = InFile();
  std::string found = test::RunInChild(
      [&options]() -> std::string {
        std::string found;
        auto check = [&found](bool ok, const std::string& what) {
          if (!ok) found += what + "; ";
        };
        signal(SIGXFSZ, SIG_IGN);
        Table t(options);
        t.app.Step(test::kFrame);
        if (!t.store().WaitUntilStored(kLongWait)) return "the first-run writes were not stored";
        rlimit full{1, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return "skip: no file-size limit";
        check(t.PlayMatches(1, 1, 1, 2000), "the match did not end");
        check(t.rec.ends.size() == 1, std::to_string(t.rec.ends.size()) + " matches ended");
        check(t.rec.dealScores.size() >= 1 && t.rec.dealScores.size() <= 5,
              std::to_string(t.rec.dealScores.size()) + " deals scored in one match of five");
        check(t.store().GetInt("whichPartGame") == int(t.rec.dealScores.size()), "the deal counter is off");
        eng::StoreWriteState state = t.store().WriteState();
        check(state.failing && state.pending > 0, "the file took the writes: the disk was not full");
        const int rules = RulesBalance(t.rec, 1000);
        check(t.Gold() == rules, "balance " + std::to_string(t.Gold()) + ", the rules give " + std::to_string(rules));
        check(t.store().GetInt("gameCount") == 1, "the match was not counted");
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        check(t.store().Save(kLongWait), "the writes did not reach the file once there was room");
        // What the parent checks in the file: the balance of this run.
        if (!found.empty()) return found;
        std::printf("full disk: %zu deals in the match, %zu writes waiting for room\n", t.rec.dealScores.size(),
                    state.pending);
        std::fflush(stdout);
        return "gold " + std::to_string(rules);
      },
      false);
  if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
  ASSERT_EQ(found.rfind("gold ", 0), 0u) << found;
  const int rules = std::stoi(found.substr(5));
  OtherProgram file(this->file());
  EXPECT_EQ(file.Int("goldCount"), rules);
  EXPECT_EQ(file.Int("gameCount"), 1);
  EXPECT_EQ(file.Int("returnTheGold"), 0);
}

// Another program holds the file's write lock through each of four matches, from before the
// stake is taken until after the payout: the game plays on, the writes wait for the file, and
// once it is free the file holds the balance the rules give.
TEST_F(StoreFault, GivenTheFileLockedByAnotherProgramThroughEachMatch_ThenTheFileEndsWithTheRulesBalance) {
  Table t(InFile());
  t.app.Step(test::kFrame);
  ASSERT_TRUE(t.store().WaitUntilStored(kLongWait));
  OtherProgram other(file());
  for (int match = 0; match < 4; ++match) {
    SCOPED_TRACE("match " + std::to_string(match + 1));
    other.Exec("BEGIN IMMEDIATE");
    ASSERT_TRUE(t.PlayMatches(1, 1, 1, 2000));
    EXPECT_GE(t.store().WriteState().pending, 3u) << "the stake, the deals and the payout all wait for the file";
    EXPECT_EQ(other.Int("gameCount"), match) << "the file took a write under the lock";
    other.Exec("COMMIT");
    ASSERT_TRUE(t.store().WaitUntilStored(kLongWait));
  }
  const int rules = RulesBalance(t.rec, 1000);
  EXPECT_EQ(t.Gold(), rules);
  EXPECT_EQ(other.Int("goldCount"), rules);
  EXPECT_EQ(other.Int("gameCount"), 4);
  EXPECT_EQ(other.Int("returnTheGold"), 0);
  std::printf("locked file: 4 matches, balance %d, the rules give %d\n", int(other.Int("goldCount").value_or(-1)),
              rules);
}

// Another program's trigger refuses the match end's write: the file keeps the stake as taken and
// its refund record. What the file lacks is kept as owed under its own key (written again until
// the file takes it), and the next table start pays the refund, then the owed gold, each with its
// toast, the second after the first.
TEST_F(StoreFault, GivenThePayoutRefused_ThenTheGoldIsOwedAndPaidAtTheNextStartAfterTheRefund) {
  {
    auto table = NormalMatchOf500();
    Table& t = *table;
    OtherProgram other(file());
    ASSERT_EQ(other.Int("returnTheGold"), 500);
    other.Refuse("gameCount");
    other.Refuse("goldOwed");  // at first the record is refused too
    EndWithAWin(t);
    EXPECT_EQ(t.Gold(), 2500);  // this run goes on with the payout
    LetTheFileAnswer(t, 0.5f);
    EXPECT_EQ(GoldOwed::goldOwed->Owed(), 1500);
    EXPECT_EQ(other.Int("goldCount"), 500);
    EXPECT_EQ(other.Int("goldOwed"), std::nullopt);
    EXPECT_GE(t.store().WriteState().refused, 2u);
    // Once the file takes the record, it is written again within its pause.
    other.Allow("goldOwed");
    LetTheFileAnswer(t, GoldOwed::kRetrySeconds + 0.2f);
    EXPECT_EQ(other.Int("goldOwed"), 1500);
    EXPECT_EQ(other.Int("returnTheGold"), 500);
  }
  {
    Table t(InFile());
    t.app.Step(test::kFrame);
    EXPECT_EQ(t.Gold(), 2500);
    EXPECT_EQ(t.toast().notificationTxt->text,
              "500 Gold has been returned to you from the game you left before it was completed.");
    EXPECT_TRUE(t.RunUntil([&] { return t.toast().shown == 2; }, 5.0f));
    EXPECT_EQ(t.toast().notificationTxt->text,
              "1500 Gold has been added to you from a game whose result could not be saved.");
    EXPECT_GE(t.app.clock().time, 3.6) << "the owed gold's toast came before the refund's had gone";
    LetTheFileAnswer(t);
    OtherProgram other(file());
    EXPECT_EQ(other.Int("goldCount"), 2500);
    EXPECT_EQ(other.Int("returnTheGold"), 0);
    EXPECT_EQ(other.Int("goldOwed"), std::nullopt);
  }
  {
    Table t(InFile());
    t.Run(4.0f);
    EXPECT_EQ(t.Gold(), 2500);
    EXPECT_EQ(t.toast().shown, 0);
  }
}

// The record is cleared by the next gold write the file takes: that one carries the whole
// balance. Nothing is paid twice.
TEST_F(StoreFault, GivenThePayoutRefusedAndTheNextStakeStored_ThenNothingIsOwed) {
  {
    auto table = NormalMatchOf500();
    Table& t = *table;
    OtherProgram other(file());
    other.Refuse("gameCount");
    EndWithAWin(t);
    LetTheFileAnswer(t, 0.5f);
    ASSERT_EQ(other.Int("goldOwed"), 1500);
    // The win panel's close and the new-game button, then the next match's stake.
    size_t started = t.rec.starts.size();
    ASSERT_TRUE(t.RunUntil([&] { return MatchDriver_Act(t.app, 2, 1), t.rec.starts.size() > started; }, 30.0f));
    LetTheFileAnswer(t);
    EXPECT_EQ(other.Int("goldCount"), 2000);
    EXPECT_EQ(other.Int("returnTheGold"), 500);
    EXPECT_EQ(other.Int("goldOwed"), std::nullopt);
    EXPECT_EQ(GoldOwed::goldOwed->Owed(), 0);
  }
  Table t(InFile());
  t.Run(4.0f);
  EXPECT_EQ(t.Gold(), 2500);
  EXPECT_EQ(t.toast().shown, 1);  // the refund alone
}

// A settings file this user cannot write is found at open, and the table says so, after the
// refund's toast: the run goes on in memory and the file stays as it was. As root, the child runs
// as the nobody user, for whom the file is really read-only.
TEST_F(StoreFault, GivenAReadOnlySettingsFile_ThenTheTableSaysSoAfterTheRefundsToast) {
  for (bool turkish : {false, true}) {
    SCOPED_TRACE(turkish ? "Turkish" : "English");
    {
      Table t(InFile());
      t.store().SetInt("returnTheGold", 250);
    }
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    test::MakeFolderWritableForChild(folder_);
    const std::string before = ReadFile(file());
    const stdfs::path settings = file();
    TableOptions o = InFile();
    o.writableFile = false;
    o.turkish = turkish;
    std::string found = test::RunInChild(
        [&]() -> std::string {
          if (access(settings.c_str(), W_OK) == 0) return "skip: this user writes read-only files";
          std::string found;
          auto check = [&found](bool ok, const std::string& what) {
            if (!ok) found += what + "; ";
          };
          Table t(o);
          t.app.Step(test::kFrame);
          check(t.store().Opened().readOnly, "not found read-only at open");
          check(t.Gold() == 1250, "the refund does not read back");
          check(t.toast().notificationTxt->text == Notification_Text(kMsgStakeReturned, 250, turkish),
                "the refund's toast did not come first: " + t.toast().notificationTxt->text);
          check(t.RunUntil([&] { return t.toast().shown == 2; }, 5.0f), "no second toast");
          const std::string notice = eng::StoreNotice(t.store().Opened(), turkish);
          check(!notice.empty() && t.toast().notificationTxt->text == notice,
                "the table does not say so: " + t.toast().notificationTxt->text);
          return found;
        },
        true);
    if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
    EXPECT_EQ(found, "");
    EXPECT_EQ(ReadFile(file()), before);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
}

// A lost match whose end the file refused: the file still holds the stake's refund record, which
// the match had settled. The record below 0 takes it off the next start's refund: no toast, and
// the balance the rules give.
TEST_F(StoreFault, GivenALostMatchsEndRefused_ThenTheNextStartRefundsNothing) {
  {
    auto table = NormalMatchOf500();
    Table& t = *table;
    OtherProgram other(file());
    other.Refuse("gameCount");
    EndWithAWin(t, true);
    EXPECT_EQ(t.Gold(), 500);
    LetTheFileAnswer(t, 0.5f);
    EXPECT_EQ(other.Int("goldOwed"), -500);
    EXPECT_EQ(other.Int("returnTheGold"), 500);
  }
  Table t(InFile());
  t.Run(4.0f);
  EXPECT_EQ(t.Gold(), 500);
  EXPECT_EQ(t.toast().shown, 0);
  LetTheFileAnswer(t);
  OtherProgram other(file());
  EXPECT_EQ(other.Int("goldCount"), 500);
  EXPECT_EQ(other.Int("returnTheGold"), 0);
  EXPECT_EQ(other.Int("goldOwed"), std::nullopt);
}

}  // namespace
}  // namespace fs
