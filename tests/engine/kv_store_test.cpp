// The settings store on real SQLite files in a temporary folder: values, persistence, batches,
// writes the file does not take (locked, full, refused), damaged files, odd rows, and files and
// folders that cannot be written.
#include "engine/kv_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "common/log.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;
using test::MakeFolderUnwritableForChild;
using test::MakeFolderWritableForChild;
using test::RunInChild;

using TempFolder = test::ScopedFolder;

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string, so comparing with non-empty bytes also proves that the file exists.
std::string ReadBytes(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const stdfs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  // The length comes from the string, not from a terminator, so NUL bytes inside the data are
  // written too.
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
  // The standard fixes this generator's output for a given seed, so the same size and seed give
  // the same bytes again. Tests rely on this: RandomBytes(3000, 5) is called once to write a file
  // and again later to check its copy.
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(gen() & 0xff);
  return s;
}

// Matches the mark anywhere in the name, so a moved "-wal" or "-shm" companion would be counted as
// well. The result is sorted because directory iteration has no fixed order.
std::vector<stdfs::path> DamagedCopies(const stdfs::path& folder) {
  std::vector<stdfs::path> found;
  for (const auto& e : stdfs::directory_iterator(folder))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

// Runs SQL on the file through a connection of its own (another program touching the file).
void RawExec(const stdfs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied, its buffer freed and the connection closed before the result is
  // asserted. A failing ASSERT returns from this function at once, so cleanup placed after it
  // would be skipped. The caller is not stopped by that return.
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// True when a process of this user can create files in `folder` (root ignores permissions).
bool CanWriteInto(const stdfs::path& folder) {
  stdfs::path probe = folder / "probe";
  std::ofstream out(probe);
  // Opening the stream is the actual test: it tries to create the file, so the answer covers
  // whatever the system enforces and not just the permission bits.
  bool ok = bool(out);
  out.close();
  std::error_code ec;
  // The error code form does not throw when the probe was never created, which is the usual case
  // in a folder that refuses writes.
  stdfs::remove(probe, ec);
  return ok;
}

constexpr auto kLongWait = std::chrono::seconds(20);

// Waits until the store's writer has tried and failed to write the file (a bounded poll).
bool WaitUntilFailing(const KvStore& store) {
  // At 5 ms a poll, 2000 polls give the writer at least ten seconds. The state is read once more
  // after the loop, so a failure that shows during the last sleep still counts.
  for (int i = 0; i < 2000 && !store.WriteState().failing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return store.WriteState().failing;
}

// Reads one row's stored type and text straight from the file ("" when absent).
std::string RawRow(const stdfs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string row;
  // Opened read-only, so asking about a missing file does not create it; the row then stays empty.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    // The type is read along with the value, so a change of type shows up: the number 34 gives
    // "integer 34", while the text gives "text '34'".
    if (sqlite3_prepare_v2(db, "SELECT typeof(value), quote(value) FROM settings WHERE key = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW)
        row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    // A statement left open would make sqlite3_close refuse to close the connection. Finalizing a
    // null statement, after a failed prepare, does nothing.
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return row;
}

// Gives each test its own folder and its own record of log lines. A test opens stores on file(),
// usually closes and reopens them to see what reached the disk, and asks LogMentions what was
// reported on the way.
class KvStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store's writer thread logs too.
    previousSink_ = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view message) {
      // The sink can run on the writer thread while the test reads the lines, so both sides take
      // this mutex.
      std::lock_guard lock(logMutex_);
      logLines_.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  // The sink holds a pointer to this fixture, so it must be replaced before the fixture goes.
  // Stores that are locals of a test body are already closed by then, and what they log while
  // closing is still captured.
  void TearDown() override { Log_SetSink(previousSink_); }

  std::unique_ptr<KvStore> OpenFile(StoreOpenReport* report = nullptr) {
    StoreOpenReport local;
    auto store = KvStore::Open(file(), report ? report : &local);
    // EXPECT is used because ASSERT needs a function that returns void. A test that gets null here
    // carries on after the failure.
    EXPECT_NE(store, nullptr);
    return store;
  }
  stdfs::path file() const { return folder_.path() / "settings.db"; }
  bool LogMentions(std::string_view tag, std::string_view text) const {
    std::lock_guard lock(logMutex_);
    for (const auto& line : logLines_)
      if (line.rfind(std::string(tag) + ": ", 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
  }

  // Lets a test that loops over cases make sure a match comes from the current case and not from
  // an earlier one.
  void ClearLog() {
    std::lock_guard lock(logMutex_);
    logLines_.clear();
  }

  TempFolder folder_;
  // Mutable so that the const LogMentions can lock it.
  mutable std::mutex logMutex_;
  std::vector<std::string> logLines_;
  LogSink previousSink_;
};

// ---------------------------------------------------------------------------------------------
// Values

struct IntCase {
  const char* name;
  int32_t value;
};
// Covers both ends of the 32-bit range, and zero, which is also what an absent key reads as.
constexpr IntCase kIntCases[] = {
    {"zero", 0}, {"one", 1}, {"negative", -1}, {"gold", 1000}, {"max", INT32_MAX}, {"min", INT32_MIN},
};

struct TextCase {
  const char* name;
  // A std::string rather than a C string, because one case has a NUL in the middle: its three
  // bytes would otherwise end after the first.
  std::string value;
};
const TextCase kTextCases[] = {
    {"empty", ""},
    {"ascii", "Fast"},
    {"turkish letters", "İHALE AÇILAN ğüşıöç ĞÜŞİÖÇ Oyuncu 1"},
    {"suit symbols", "♠ ♥ ♦ ♣"},
    {"quote and apostrophe", "it's \"x\"; DROP TABLE settings; --"},
    {"embedded NUL", std::string("a\0b", 3)},
    {"long", std::string(20000, 'x')},
};

TEST_F(KvStoreTest, GivenIntsAndTexts_WhenWrittenAndReopened_ThenEveryValueReadsBack) {
  {
    // The inner scope closes the store before the file is opened again, so the second half reads
    // what was saved and not what the first store still held in memory. The "int " and "text "
    // prefixes keep the two tables' keys apart.
    auto store = OpenFile();
    for (const auto& c : kIntCases) ASSERT_TRUE(store->SetInt(std::string("int ") + c.name, c.value));
    for (const auto& c : kTextCases) ASSERT_TRUE(store->SetString(std::string("text ") + c.name, c.value));
    for (const auto& c : kIntCases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(store->GetInt(std::string("int ") + c.name), c.value);
    }
  }
  auto store = OpenFile();
  for (const auto& c : kIntCases) {
    SCOPED_TRACE(std::string("after reopen: ") + c.name);
    // The value alone cannot prove that a zero was stored, since a lost key also reads as 0. The
    // same holds for the empty text below.
    EXPECT_TRUE(store->HasKey(std::string("int ") + c.name));
    EXPECT_EQ(store->GetInt(std::string("int ") + c.name), c.value);
  }
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(std::string("after reopen: ") + c.name);
    EXPECT_TRUE(store->HasKey(std::string("text ") + c.name));
    EXPECT_EQ(store->GetString(std::string("text ") + c.name), c.value);
  }
}

TEST_F(KvStoreTest, GivenAbsentKey_ThenReadsGiveZeroAndEmptyText) {
  auto file = OpenFile();
  auto memory = KvStore::OpenInMemory();
  ASSERT_NE(memory, nullptr);
  // The file store and the memory store go through the same checks, so neither may differ in how
  // it answers for a key it does not have.
  for (KvStore* store : {file.get(), memory.get()}) {
    SCOPED_TRACE(store->InMemory() ? "in memory" : "file");
    EXPECT_FALSE(store->HasKey("goldCount"));
    EXPECT_EQ(store->GetInt("goldCount"), 0);
    EXPECT_EQ(store->GetString("goldCount"), "");
  }
}

TEST_F(KvStoreTest, GivenKeyOfOtherType_WhenReadAsTheWrongType_ThenAbsentValueOfThatType) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetString("gameSpeed", "12"));
    ASSERT_TRUE(store->SetInt("sound", 7));
  }
  auto store = OpenFile();
  EXPECT_TRUE(store->HasKey("gameSpeed"));
  EXPECT_EQ(store->GetInt("gameSpeed"), 0);  // a text that looks like a number is still a text
  EXPECT_EQ(store->GetString("gameSpeed"), "12");
  // The mismatch works the same in the other direction: the number 7 is not turned into the text
  // "7".
  EXPECT_EQ(store->GetString("sound"), "");
  EXPECT_EQ(store->GetInt("sound"), 7);

  // A write of the other type replaces the value and its type.
  ASSERT_TRUE(store->SetInt("gameSpeed", 3));
  EXPECT_EQ(store->GetInt("gameSpeed"), 3);
  // The old text "12" must be gone for readers of both types, not hidden behind the new number.
  EXPECT_EQ(store->GetString("gameSpeed"), "");
}

TEST_F(KvStoreTest, GivenStoredKey_WhenDeleted_ThenAbsentAfterReopen) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("deviceinfo1", 1));
    ASSERT_TRUE(store->DeleteKey("deviceinfo1"));
    EXPECT_FALSE(store->HasKey("deviceinfo1"));
    // Deleting a key that was never there counts as success, so callers need not check for it
    // first.
    EXPECT_TRUE(store->DeleteKey("never stored"));
  }
  EXPECT_FALSE(OpenFile()->HasKey("deviceinfo1"));
}

TEST_F(KvStoreTest, GivenBatch_WhenApplied_ThenEveryChangeIsStoredInOrder) {
  {
    auto store = OpenFile();
    // Gives the batch an existing value to overwrite, next to keys it creates.
    ASSERT_TRUE(store->SetInt("returnTheGold", 0));
    KvStore::Batch batch;
    // "note" is set twice in one batch to show the order: "last" must win over "first".
    batch.SetInt("goldCount", 950).SetInt("returnTheGold", 50).SetString("note", "first").SetString("note", "last");
    batch.DeleteKey("gone");
    ASSERT_TRUE(store->Apply(batch));
    EXPECT_TRUE(store->Apply(KvStore::Batch{}));  // an empty batch changes nothing and succeeds
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("goldCount"), 950);
  EXPECT_EQ(store->GetInt("returnTheGold"), 50);
  EXPECT_EQ(store->GetString("note"), "last");
}

// Another program adds a trigger that refuses one key, so a write fails inside its transaction:
// the file takes none of that batch, the run keeps it, and the writes after it go on.
TEST_F(KvStoreTest, GivenBatchWhoseLastChangeTheFileRefuses_WhenApplied_ThenNoneOfItIsStoredAndTheRunKeepsIt) {
  {
    // These values have to be in the file before the trigger exists; they are what the file must
    // fall back to when the batch fails.
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("goldCount", 1000));
    ASSERT_TRUE(store->SetInt("returnTheGold", 0));
  }
  RawExec(file(),
          "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
          "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;");
  {
    auto store = OpenFile();
    KvStore::Batch batch;
    // The refused key comes last on purpose: the two changes before it have already been made
    // inside the transaction when the trigger aborts, so leaving 1000 in the file takes a rollback
    // of the whole batch.
    batch.SetInt("goldCount", 950).SetInt("returnTheGold", 50).SetInt("refused", 1);
    // Success here means that the store accepted the batch for this run. What the file does with
    // it is learned later, through the wait, the write state or the write's fate.
    EXPECT_TRUE(store->Apply(batch));
    // Kept now because the next write moves LastWrite on, and the fate of this batch is asked for
    // after that.
    const KvStore::WriteId refusedBatch = store->LastWrite();
    // Visible to every later read of the run, whatever the file does with it.
    EXPECT_EQ(store->GetInt("goldCount"), 950);
    EXPECT_EQ(store->GetInt("returnTheGold"), 50);
    EXPECT_EQ(store->GetInt("refused"), 1);

    // False although nothing is left waiting: a refused write is finished but never stored.
    EXPECT_FALSE(store->WaitUntilStored(kLongWait));
    StoreWriteState state = store->WriteState();
    // The batch counts as one write, whatever number of changes it holds. It is no longer pending
    // and the store is not failing, which sets a refusal apart from a lock or a full disk, where
    // the writes stay queued.
    EXPECT_EQ(state.refused, 1u);
    EXPECT_EQ(state.pending, 0u);
    EXPECT_FALSE(state.failing);
    EXPECT_NE(state.lastError.find("refused by test"), std::string::npos) << state.lastError;
    EXPECT_TRUE(LogMentions("STORE", "refused"));
    EXPECT_EQ(RawRow(file(), "goldCount"), "integer 1000");

    EXPECT_TRUE(store->SetInt("goldCount", 900));  // the store goes on working
    EXPECT_EQ(store->GetInt("refused"), 1);
    // The result is not checked here; the call only lets the queue drain, which the next line
    // confirms.
    store->WaitUntilStored(kLongWait);
    EXPECT_EQ(store->WriteState().pending, 0u);
    // Each write's fate, asked later.
    EXPECT_EQ(store->Fate(refusedBatch), WriteFate::Refused);
    EXPECT_EQ(store->Fate(store->LastWrite()), WriteFate::Stored);
    EXPECT_GT(store->LastWrite(), refusedBatch);
  }
  auto store = OpenFile();
  // The three values come from three places: 900 from the write after the refusal, 0 from before
  // the trigger, and no "refused" key, because it lived only in the earlier run's memory.
  EXPECT_EQ(store->GetInt("goldCount"), 900);
  EXPECT_EQ(store->GetInt("returnTheGold"), 0);
  EXPECT_FALSE(store->HasKey("refused"));
}

// Another program holds the file's write lock. The writes return at once and read back; the file
// gets them, in order, once the lock is gone. The calls are made by the lock holder itself: had
// one waited for the file, it could not have returned before the lock was released.
TEST_F(KvStoreTest, GivenFileLockedByAnotherProgram_WhenWritten_ThenReturnsAtOnceAndTheFileGetsItOnceFreed) {
  auto store = OpenFile();
  ASSERT_TRUE(store->SetInt("goldCount", 1000));
  // The starting value must be in the file before the lock is taken, so that a later raw read can
  // show 1000 as the old value.
  ASSERT_TRUE(store->Save(kLongWait));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing any data, so the store's
  // own transactions are shut out until the ROLLBACK below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  constexpr int kWrites = 50;
  for (int i = 1; i <= kWrites; ++i) {
    EXPECT_NO_THROW(EXPECT_TRUE(store->SetInt("goldCount", 1000 + i)));
    // Read back while the file is still locked, so the value can only come from the store's
    // memory.
    EXPECT_EQ(store->GetInt("goldCount"), 1000 + i);
  }
  KvStore::Batch batch;
  batch.SetInt("returnTheGold", 50).SetString("Name", "Ayşe");
  EXPECT_TRUE(store->Apply(batch));
  const KvStore::WriteId waiting = store->LastWrite();
  EXPECT_EQ(store->GetString("Name"), "Ayşe");
  EXPECT_FALSE(store->AllStored());
  EXPECT_EQ(store->Fate(waiting), WriteFate::Pending);
  // Pending counts writes, not changed keys: 50 single writes plus one batch of two changes make
  // 51. Writes to the same key are not merged in this count.
  EXPECT_EQ(store->WriteState().pending, size_t(kWrites + 1));
  EXPECT_FALSE(store->Save(std::chrono::milliseconds(1)));  // a forced save cannot finish now
  // The writer tries the file on its own thread, so the error text and the attempt count are only
  // certain to be there once a failure has been seen.
  ASSERT_TRUE(WaitUntilFailing(*store));
  StoreWriteState state = store->WriteState();
  EXPECT_NE(state.lastError.find("locked"), std::string::npos) << state.lastError;
  EXPECT_GT(state.failedAttempts, 0u);
  EXPECT_EQ(state.refused, 0u);
  EXPECT_TRUE(LogMentions("STORE", "\"goldCount\""));
  EXPECT_EQ(store->GetInt("goldCount"), 1000 + kWrites);
  EXPECT_EQ(RawRow(file(), "goldCount"), "integer 1000");  // the file still holds the old value
  // Ending the other transaction frees the lock; nothing has to be written again for the queued
  // changes to go through.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(store->Save(kLongWait));
  EXPECT_TRUE(store->AllStored());
  EXPECT_EQ(store->Fate(waiting), WriteFate::Stored);
  // The state is a copy taken at the time of the call, so it has to be fetched again after the
  // recovery.
  state = store->WriteState();
  EXPECT_FALSE(state.failing);
  EXPECT_EQ(state.pending, 0u);
  EXPECT_TRUE(LogMentions("STORE", "again"));
  // Only the newest of the 50 queued values may remain, 1050, which shows that they were applied
  // in order.
  EXPECT_EQ(RawRow(file(), "goldCount"), "integer " + std::to_string(1000 + kWrites));
  store.reset();
  auto reopened = OpenFile();
  EXPECT_EQ(reopened->GetInt("goldCount"), 1000 + kWrites);
  EXPECT_EQ(reopened->GetInt("returnTheGold"), 50);
  EXPECT_EQ(reopened->GetString("Name"), "Ayşe");
}

// The program ends while another program still holds the lock: closing waits a bounded time, then
// says what was lost; the file keeps its old values, whole.
TEST_F(KvStoreTest, GivenFileLockedWhenTheStoreCloses_ThenClosingEndsAndReportsTheLostWrites) {
  auto store = OpenFile();
  ASSERT_TRUE(store->SetInt("goldCount", 1000));
  // Without this wait the first value could still be queued when the lock is taken. It would then
  // be lost as well, and the count of two below would be wrong.
  ASSERT_TRUE(store->WaitUntilStored(kLongWait));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("goldCount", 2000);
  store->SetInt("gameCount", 1);
  // Closing happens here, while the other connection still holds the lock. Releasing the lock
  // first would let the queued writes through.
  store.reset();
  EXPECT_TRUE(LogMentions("STORE", "2 write(s)"));
  EXPECT_TRUE(LogMentions("STORE", "lost"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto reopened = OpenFile();
  EXPECT_EQ(reopened->GetInt("goldCount"), 1000);
  EXPECT_FALSE(reopened->HasKey("gameCount"));
}

// A full disk, made real with a file-size limit of 1 byte in a child process: every write to the
// file fails while the game goes on reading what it wrote; once there is room again the file gets
// all of it.
TEST_F(KvStoreTest, GivenFullDisk_WhenWritten_ThenValuesReadBackThisRunAndReachTheFileOnceThereIsRoom) {
  { ASSERT_TRUE(OpenFile()->SetInt("whichPartGame", 0)); }
  // Copied into a local that the child's function can capture by reference.
  const stdfs::path settings = file();
  std::string found = RunInChild(
      [&settings]() -> std::string {
        std::string found;
        // Problems are gathered as text because a failed EXPECT in the child would be recorded in
        // the child's own memory and not reach the parent's test result.
        auto check = [&found](bool ok, const std::string& what) {
          if (!ok) found += what + "; ";
        };
        // By default this signal ends a process that writes past its file-size limit. Once it is
        // ignored, the write fails with an error instead, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        StoreOpenReport report;
        // The store is opened before the limit is set, so that only the later writes run into it.
        auto store = KvStore::Open(settings, &report);
        if (!store || !report.ok) return "the store did not open: " + report.error;
        // Only the soft limit is lowered. The hard one stays unlimited, so the process may raise
        // the soft limit again later without special rights.
        rlimit full{1, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return "skip: no file-size limit";
        // The deal counter of a match, as the match advances it through the store.
        for (int deal = 1; deal <= 5; ++deal) {
          try {
            // Each step reads the value the step before it wrote, so the counter reaches 5 only if
            // failed file writes stay readable: 0, 1, 2 and so on.
            check(store->SetInt("whichPartGame", store->GetInt("whichPartGame") + 1), "a write was refused");
          } catch (...) {
            check(false, "a write threw");
          }
        }
        check(store->GetInt("whichPartGame") == 5, "the counter did not advance in memory");
        check(WaitUntilFailing(*store), "the writer never reported a failure");
        StoreWriteState state = store->WriteState();
        // Five writes to one key stay five queued writes; none is dropped because a newer one
        // exists.
        check(state.pending == 5, "pending " + std::to_string(state.pending) + ", not 5");
        check(!state.lastError.empty(), "no error text");
        check(!store->WaitUntilStored(std::chrono::milliseconds(50)), "the writes seemed stored on a full disk");
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        // Lifts the limit while the store is still open, so the queued writes must be retried by
        // the same store and not by a reopened one.
        setrlimit(RLIMIT_FSIZE, &room);
        check(store->Save(kLongWait), "the writes did not reach the file once there was room");
        check(!store->WriteState().failing, "still failing once there was room");
        return found;
      },
      false);
  // The child can only return text, so the parent turns the "skip: " prefix into a real skip. This
  // must come before the comparison with the empty string.
  if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
  EXPECT_EQ(found, "");
  EXPECT_EQ(OpenFile()->GetInt("whichPartGame"), 5);
}

TEST_F(KvStoreTest, GivenWrites_WhenForcedSave_ThenHarmlessAndValuesKept) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("deviceinfo1", 1));
    EXPECT_TRUE(store->Save(kLongWait));
    // The second save has nothing left to write and must still report success.
    EXPECT_TRUE(store->Save(kLongWait));
    EXPECT_EQ(store->GetInt("deviceinfo1"), 1);
  }
  EXPECT_EQ(OpenFile()->GetInt("deviceinfo1"), 1);
  // A store in memory has no file to wait for, so saving it succeeds.
  EXPECT_TRUE(KvStore::OpenInMemory()->Save());
}

// Rows another program stored with values this store never writes: each key exists, reads as the
// absent value of either type, and stays as it is in the file until a write replaces it. A row
// whose key is not a text is no key of the store.
TEST_F(KvStoreTest, GivenRowsOfKindsTheStoreNeverWrites_ThenTheyExistReadAsAbsentAndAreKept) {
  { OpenFile()->SetInt("goldCount", 1000); }
  struct Case {
    const char* key;
    const char* literal;
    // In the form RawRow returns, the type and then the quoted value, so the two can be compared
    // directly.
    const char* raw;  // as the file holds it
  };
  // The two whole numbers lie outside 32 bits: 1099511627776 is 2 to the power 40, and -2147483649
  // is one below the smallest value. They must read as 0 and not be cut down to their low bits.
  const Case cases[] = {
      {"real", "1.5", "real 1.5"},
      {"blob", "X'0102'", "blob X'0102'"},
      {"wide", "1099511627776", "integer 1099511627776"},
      {"below", "-2147483649", "integer -2147483649"},
  };
  for (const Case& c : cases)
    RawExec(file(), std::string("INSERT INTO settings VALUES('") + c.key + "', " + c.literal + ")");
  // X'41' is a blob holding the byte of the letter A. The key is a blob and not a text, so
  // HasKey("A") must stay false below.
  RawExec(file(), "INSERT INTO settings VALUES(X'41', 7)");
  {
    auto store = OpenFile();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_TRUE(store->HasKey(c.key));
      EXPECT_EQ(store->GetInt(c.key), 0);
      EXPECT_EQ(store->GetString(c.key), "");
    }
    EXPECT_FALSE(store->HasKey("A"));
    EXPECT_TRUE(LogMentions("STORE", "kept"));
    // Writes an unrelated key, to show that saving does not rewrite or drop the odd rows beside
    // it.
    store->SetInt("goldCount", 900);
    store->SetInt("real", 3);  // a write replaces the value
    EXPECT_EQ(store->GetInt("real"), 3);
    EXPECT_TRUE(store->WaitUntilStored(kLongWait));
  }
  EXPECT_EQ(RawRow(file(), "real"), "integer 3");
  for (const Case& c : cases) {
    // "real" was overwritten above and is checked on its own; the other rows must be exactly as
    // they were inserted.
    if (std::string(c.key) != "real") {
      EXPECT_EQ(RawRow(file(), c.key), c.raw) << c.key;
    }
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("goldCount"), 900);
  EXPECT_TRUE(store->HasKey("blob"));
}

// ---------------------------------------------------------------------------------------------
// Damaged files

std::string ValidHeaderThenJunk() {
  // The explicit length of 16 keeps the NUL that ends SQLite's file header. The junk that follows
  // brings the total to 8192 bytes.
  std::string bytes("SQLite format 3\0", 16);
  bytes += RandomBytes(4096 * 2 - 16, 7);
  return bytes;
}

// A real settings file of several pages with its second page overwritten by junk.
std::string RealFileWithJunkPage(const stdfs::path& scratch) {
  {
    auto store = KvStore::Open(scratch, nullptr);
    KvStore::Batch batch;
    // 300 texts of 100 characters are over 30,000 bytes, well beyond the 8192 needed for a second
    // page of 4096.
    for (int i = 0; i < 300; ++i) batch.SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    store->Apply(batch);
  }
  // Read only after the block above has closed the store, so that the queued batch is in the file.
  std::string bytes = ReadBytes(scratch);
  std::string junk = RandomBytes(4096, 11);
  // Offsets 4096 to 8191 are the second page when pages are 4096 bytes. The header and the first
  // page stay intact, so the damage shows only further in. The size check avoids the exception
  // replace throws for a start past the end.
  if (bytes.size() >= 8192) bytes.replace(4096, 4096, junk);
  stdfs::remove(scratch);
  return bytes;
}

// The bytes of a database that `sql` makes.
std::string Database(const stdfs::path& scratch, const std::string& sql) {
  RawExec(scratch, sql);
  std::string bytes = ReadBytes(scratch);
  // The scratch file is only a way to get the bytes; each case writes them into a folder of its
  // own later.
  stdfs::remove(scratch);
  return bytes;
}

TEST_F(KvStoreTest, GivenDamagedFile_WhenOpened_ThenMovedAsideWithCompanionsAndFreshStoreOpens) {
  // Separate from the folders of the cases, so files made while building the inputs do not appear
  // next to the file under test.
  TempFolder scratch;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first four are not sound databases. The others are, but their settings table is missing or
  // has a shape the store cannot use, and they must be moved aside in the same way. With a NUMERIC
  // value column, for example, SQLite would turn the text '12' into the number 12.
  const Case cases[] = {
      {"garbage bytes", RandomBytes(5000, 3)},
      {"valid header then junk", ValidHeaderThenJunk()},
      {"real file with a junk page", RealFileWithJunkPage(scratch.path() / "real.db")},
      {"one byte", "x"},
      {"database of another program",
       Database(scratch.path() / "other.db",
                "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);")},
      {"settings is a view",
       Database(scratch.path() / "view.db",
                "CREATE TABLE t(k TEXT PRIMARY KEY, v); CREATE VIEW settings AS SELECT k AS key, v AS value FROM t;")},
      {"settings without a primary key",
       Database(scratch.path() / "nopk.db",
                "CREATE TABLE settings(key TEXT, value); INSERT INTO settings VALUES('goldCount', 7);")},
      {"settings keyed by an integer", Database(scratch.path() / "intkey.db",
                                                "CREATE TABLE settings(key INTEGER PRIMARY KEY, value NOT NULL);")},
      {"settings whose value turns texts into numbers",
       Database(scratch.path() / "numeric.db", "CREATE TABLE settings(key TEXT PRIMARY KEY, value NUMERIC);")},
      {"settings with a third column",
       Database(scratch.path() / "wide.db", "CREATE TABLE settings(key TEXT PRIMARY KEY, value, note TEXT);")},
      {"settings keyed by both columns",
       Database(scratch.path() / "pair.db", "CREATE TABLE settings(key TEXT, value, PRIMARY KEY(key, value));")},
  };
  // A copy's name ends in eight digits of date and six of time, with an optional counter for when
  // that name is already taken.
  const std::regex copyName(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const stdfs::path settings = folder.path() / "settings.db";
    WriteBytes(settings, c.bytes);
    // The case name makes each "-wal" text different, so a copy can only match the companion
    // written for its own case.
    const std::string wal = "wal bytes of " + std::string(c.name), shm = "shm bytes";
    WriteBytes(settings.string() + "-wal", wal);
    WriteBytes(settings.string() + "-shm", shm);
    ClearLog();

    StoreOpenReport report;
    auto store = KvStore::Open(settings, &report);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(report.ok);
    EXPECT_FALSE(report.inMemory);
    EXPECT_TRUE(report.damagedMovedAside);
    const stdfs::path copy = report.damagedCopy;
    EXPECT_EQ(copy.parent_path(), folder.path());
    EXPECT_TRUE(std::regex_match(copy.filename().string(), copyName)) << copy;
    // The damaged file is moved and not repaired: its bytes must be the ones written above.
    EXPECT_EQ(ReadBytes(copy), c.bytes);
    EXPECT_EQ(ReadBytes(copy.string() + "-wal"), wal);
    EXPECT_TRUE(stdfs::exists(copy.string() + "-shm"));  // a scratch index SQLite may rebuild
    EXPECT_TRUE(LogMentions("STORE", copy.string()));

    // The fresh store is empty, works and keeps what it is given.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(store->SetInt("goldCount", 1000));
    store.reset();
    StoreOpenReport again;
    EXPECT_EQ(KvStore::Open(settings, &again)->GetInt("goldCount"), 1000);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.damagedMovedAside);
    // Checked again after the fresh store was written and reopened, to show that neither step
    // touches the copy.
    EXPECT_EQ(ReadBytes(copy), c.bytes);
  }
}

// Settings tables this store can use as they are, made by this store or by hand.
TEST_F(KvStoreTest, GivenSettingsTableOfAUsableShape_WhenOpened_ThenUsedAndNotMovedAside) {
  // SQLite ignores case in table and column names. What the three have in common is a single text
  // primary key and a value column that stores what it is given without converting it.
  const char* tables[] = {
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
      "CREATE TABLE settings(key TEXT PRIMARY KEY, value)",
      "CREATE TABLE Settings(KEY text NOT NULL, Value BLOB, PRIMARY KEY(KEY))",
  };
  for (const char* table : tables) {
    SCOPED_TRACE(table);
    TempFolder folder;
    const stdfs::path settings = folder.path() / "settings.db";
    // A text made of digits is used because a column that converts its values would change it; it
    // must read back as the text "12".
    RawExec(settings, std::string(table) + "; INSERT INTO settings VALUES('gameSpeed', '12');");
    StoreOpenReport report;
    auto store = KvStore::Open(settings, &report);
    EXPECT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(report.damagedMovedAside);
    EXPECT_EQ(store->GetString("gameSpeed"), "12");
    store->SetString("gameSpeed", "34");
    EXPECT_TRUE(store->WaitUntilStored(kLongWait));
    EXPECT_EQ(RawRow(settings, "gameSpeed"), "text '34'");
  }
}

TEST_F(KvStoreTest, GivenEmptyFile_WhenOpened_ThenUsedAsAnEmptyStoreAndNotMovedAside) {
  // SQLite takes a file of zero bytes as a new, empty database, unlike the one-byte file among the
  // damaged cases.
  WriteBytes(file(), "");
  StoreOpenReport report;
  auto store = OpenFile(&report);
  EXPECT_TRUE(report.ok);
  EXPECT_FALSE(report.damagedMovedAside);
  EXPECT_TRUE(DamagedCopies(folder_.path()).empty());
  EXPECT_TRUE(store->SetString("Name", "Oyuncu 1"));
  store.reset();
  EXPECT_EQ(OpenFile()->GetString("Name"), "Oyuncu 1");
}

// Builds the date and time part of a copy's name in local time, such as 20240131-090500, so a test
// can occupy that name beforehand.
std::string StampOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

TEST_F(KvStoreTest, GivenEarlierCopyUnderTheSameName_WhenDamagedAgain_ThenEarlierCopyIsKept) {
  // Earlier copies under the dated names of this second and the next two.
  const std::time_t now = std::time(nullptr);
  std::vector<stdfs::path> earlier;
  // Three seconds are covered because the clock may tick between taking the time here and the
  // store naming its copy. If it opens one second later, it still meets a taken name.
  for (int s = 0; s < 3; ++s) {
    earlier.push_back(folder_.path() / ("settings.db.damaged-" + StampOf(now + s)));
    WriteBytes(earlier.back(), "earlier copy " + std::to_string(s));
  }
  WriteBytes(file(), RandomBytes(3000, 5));

  StoreOpenReport report;
  auto store = OpenFile(&report);
  ASSERT_TRUE(report.damagedMovedAside);
  // With the plain dated name taken, the counter starts at 2.
  EXPECT_EQ(report.damagedCopy.substr(report.damagedCopy.size() - 2), "-2");
  EXPECT_EQ(ReadBytes(report.damagedCopy), RandomBytes(3000, 5));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadBytes(earlier[s]), "earlier copy " + std::to_string(s));

  // And a second damage right after the first keeps both copies.
  store.reset();
  // The new damage has another seed, so the two copies can be told apart by their bytes.
  WriteBytes(file(), RandomBytes(3000, 6));
  StoreOpenReport second;
  store = OpenFile(&second);
  ASSERT_TRUE(second.damagedMovedAside);
  EXPECT_NE(second.damagedCopy, report.damagedCopy);
  EXPECT_EQ(ReadBytes(report.damagedCopy), RandomBytes(3000, 5));
  EXPECT_EQ(ReadBytes(second.damagedCopy), RandomBytes(3000, 6));
  // Three earlier copies and two new ones. The damaged files had no companions here, which this
  // search would have counted too.
  EXPECT_EQ(DamagedCopies(folder_.path()).size(), 5u);
}

// ---------------------------------------------------------------------------------------------
// Folders that cannot hold a store

TEST_F(KvStoreTest, GivenFolderThatIsAFile_WhenOpened_ThenFallsBackToMemoryAndReports) {
  WriteBytes(folder_.path() / "not-a-folder", "x");
  StoreOpenReport report;
  // A path that goes through a regular file cannot be opened by any user, root included, so this
  // case needs no child process and no permissions.
  auto store = KvStore::Open(folder_.path() / "not-a-folder" / "settings.db", &report);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.inMemory);
  EXPECT_FALSE(report.error.empty());
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(LogMentions("STORE", "memory"));
  EXPECT_TRUE(store->SetInt("goldCount", 1000));
  // The fallback store must work like a normal one for the rest of the run, even though the report
  // says the open failed.
  EXPECT_EQ(store->GetInt("goldCount"), 1000);
}

std::set<std::string> Listing(const stdfs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : stdfs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST_F(KvStoreTest, GivenReadOnlyFolder_WhenOpened_ThenFallsBackToMemoryAndLeavesTheFolderAlone) {
  MakeFolderUnwritableForChild(folder_.path());
  const stdfs::path settings = file(), folder = folder_.path();
  std::string found = RunInChild(
      [&]() -> std::string {
        // Tries the folder from inside the child, since what matters is the rights of the user the
        // child runs as, which may not be the parent's.
        if (CanWriteInto(folder)) return "skip: this user writes into read-only folders";
        std::string found;
        StoreOpenReport report;
        auto store = KvStore::Open(settings, &report);
        if (report.ok || !report.inMemory || !report.readOnly) found += "not reported as read-only in memory; ";
        store->SetInt("goldCount", 5);
        if (store->GetInt("goldCount") != 5) found += "the write does not read back; ";
        return found;
      },
      true);
  if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
  EXPECT_EQ(found, "");
  // An empty folder shows that the failed open left no database, journal or probe file behind.
  EXPECT_TRUE(stdfs::is_empty(folder_.path()));
}

TEST_F(KvStoreTest, GivenDamagedFileInReadOnlyFolder_WhenOpened_ThenFileUntouchedAndStoreInMemory) {
  const std::string garbage = RandomBytes(2048, 9);
  WriteBytes(file(), garbage);
  MakeFolderUnwritableForChild(folder_.path());
  const stdfs::path settings = file(), folder = folder_.path();
  std::string found = RunInChild(
      [&]() -> std::string {
        if (CanWriteInto(folder)) return "skip: this user writes into read-only folders";
        StoreOpenReport report;
        auto store = KvStore::Open(settings, &report);
        // Moving the file aside would need a writable folder, so the report must not claim it was
        // done; the store falls back to memory instead.
        if (report.ok || report.damagedMovedAside || !report.inMemory) return "not reported as kept in memory";
        return "";
      },
      true);
  if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
  EXPECT_EQ(found, "");
  EXPECT_EQ(ReadBytes(file()), garbage);
  // The bytes prove the file itself was left alone; the listing proves that no copy or companion
  // appeared beside it.
  EXPECT_EQ(Listing(folder_.path()), std::set<std::string>{"settings.db"});
}

// A settings file this user cannot write: the file itself read-only, or in a folder it cannot
// write. Found at open: the values are read, the run's writes read back, the report and the
// player's notice say so, and the file stays byte for byte as it was. As root, the child runs as
// the nobody user, for whom both are real.
TEST_F(KvStoreTest, GivenSettingsFileThatCannotBeWritten_WhenOpened_ThenValuesAreReadAndNothingIsWritten) {
  struct Case {
    const char* name;
    bool folderWritable;
  };
  for (const Case& c : {Case{"read-only file", true}, Case{"file in a read-only folder", false}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const stdfs::path settings = folder.path() / "settings.db";
    {
      auto store = KvStore::Open(settings, nullptr);
      store->SetInt("goldCount", 4321);
      store->SetString("Name", "Ayşe");
    }
    // Read permission is given to everyone because the child may run as a different user, who
    // still has to read the values.
    stdfs::permissions(settings, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
    if (c.folderWritable)
      MakeFolderWritableForChild(folder.path());
    else
      MakeFolderUnwritableForChild(folder.path());
    // Taken after the permissions are set and just before the child runs, so a difference later
    // can only come from the child's use of the store.
    const std::string before = ReadBytes(settings);
    const std::set<std::string> listing = Listing(folder.path());

    std::string found = RunInChild(
        [&]() -> std::string {
          // Asks the system about the child's own rights: for root the write would be allowed in
          // spite of the file's mode, and the case would prove nothing.
          if (access(settings.c_str(), W_OK) == 0) return "skip: this user writes read-only files";
          std::string found;
          auto check = [&found](bool ok, const std::string& what) {
            if (!ok) found += what + "; ";
          };
          StoreOpenReport report;
          auto store = KvStore::Open(settings, &report);
          // The values are available, yet ok must be false: it tells whether the run's writes will
          // be kept, and here they will not.
          check(!report.ok && report.readOnly && report.inMemory, "not reported as read-only: " + report.error);
          check(report.error.find(settings.string()) != std::string::npos, "the report does not name the file");
          check(store->InMemory(), "the store is not in memory");
          check(store->GetInt("goldCount") == 4321 && store->GetString("Name") == "Ayşe", "the values were not read");
          store->SetInt("goldCount", 1);
          check(store->GetInt("goldCount") == 1, "the write does not read back");
          // The second argument picks the language of the notice: true for Turkish, false for
          // English.
          const std::string turkish = StoreNotice(report, true), english = StoreNotice(report, false);
          check(english.find("read-only") != std::string::npos, "English notice: " + english);
          check(turkish.find("salt okunur") != std::string::npos, "Turkish notice: " + turkish);
          return found;
        },
        true);
    if (found.rfind("skip: ", 0) == 0) GTEST_SKIP() << found;
    EXPECT_EQ(found, "");
    EXPECT_EQ(ReadBytes(settings), before);
    // The listing is compared only where the folder cannot be written. For the writable folder the
    // test demands no more than that the settings file keeps its bytes.
    if (!c.folderWritable) {
      EXPECT_EQ(Listing(folder.path()), listing);
    }
  }
}

TEST_F(KvStoreTest, GivenWritableStore_ThenThereIsNoNotice) {
  StoreOpenReport report;
  auto store = OpenFile(&report);
  EXPECT_TRUE(report.ok);
  EXPECT_FALSE(report.readOnly);
  // An empty notice means there is nothing to tell the player, and it must be empty in both
  // languages.
  EXPECT_EQ(StoreNotice(report, true), "");
  EXPECT_EQ(StoreNotice(report, false), "");
}

}  // namespace
}  // namespace fs::eng
