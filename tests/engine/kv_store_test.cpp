// The settings store on real SQLite files in a temporary folder: values, persistence, batches,
// failed writes, damaged files and folders that cannot be written.
#include "engine/kv_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <ctime>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "common/log.h"

namespace fs::eng {
namespace {

namespace stdfs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = stdfs::temp_directory_path() /
            ("fourseat-kv-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(std::random_device{}()));
    stdfs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    stdfs::permissions(path_, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    stdfs::remove_all(path_, ec);
  }
  const stdfs::path& path() const { return path_; }

 private:
  stdfs::path path_;
};

std::string ReadBytes(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const stdfs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(gen() & 0xff);
  return s;
}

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
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// True when a process of this user can create files in `folder` (root ignores permissions).
bool CanWriteInto(const stdfs::path& folder) {
  stdfs::path probe = folder / "probe";
  std::ofstream out(probe);
  bool ok = bool(out);
  out.close();
  std::error_code ec;
  stdfs::remove(probe, ec);
  return ok;
}

class KvStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = Log_SetSink([this](LogLevel, std::string_view tag, std::string_view message) {
      logLines_.push_back(std::string(tag) + ": " + std::string(message));
    });
  }
  void TearDown() override { Log_SetSink(previousSink_); }

  std::unique_ptr<KvStore> OpenFile(StoreOpenReport* report = nullptr) {
    StoreOpenReport local;
    auto store = KvStore::Open(file(), report ? report : &local);
    EXPECT_NE(store, nullptr);
    return store;
  }
  stdfs::path file() const { return folder_.path() / "settings.db"; }
  bool LogMentions(std::string_view tag, std::string_view text) const {
    for (const auto& line : logLines_)
      if (line.rfind(std::string(tag) + ": ", 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
  }

  TempFolder folder_;
  std::vector<std::string> logLines_;
  LogSink previousSink_;
};

// ---------------------------------------------------------------------------------------------
// Values

struct IntCase {
  const char* name;
  int32_t value;
};
constexpr IntCase kIntCases[] = {
    {"zero", 0}, {"one", 1}, {"negative", -1}, {"gold", 1000}, {"max", INT32_MAX}, {"min", INT32_MIN},
};

struct TextCase {
  const char* name;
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
  EXPECT_EQ(store->GetString("sound"), "");
  EXPECT_EQ(store->GetInt("sound"), 7);

  // A write of the other type replaces the value and its type.
  ASSERT_TRUE(store->SetInt("gameSpeed", 3));
  EXPECT_EQ(store->GetInt("gameSpeed"), 3);
  EXPECT_EQ(store->GetString("gameSpeed"), "");
}

TEST_F(KvStoreTest, GivenStoredKey_WhenDeleted_ThenAbsentAfterReopen) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("deviceinfo1", 1));
    ASSERT_TRUE(store->DeleteKey("deviceinfo1"));
    EXPECT_FALSE(store->HasKey("deviceinfo1"));
    EXPECT_TRUE(store->DeleteKey("never stored"));
  }
  EXPECT_FALSE(OpenFile()->HasKey("deviceinfo1"));
}

TEST_F(KvStoreTest, GivenBatch_WhenApplied_ThenEveryChangeIsStoredInOrder) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("returnTheGold", 0));
    KvStore::Batch batch;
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

// Another program adds a trigger that refuses one key, so a write fails inside its transaction.
TEST_F(KvStoreTest, GivenBatchWhoseLastChangeFails_WhenApplied_ThenNoneOfItIsStored) {
  {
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
    batch.SetInt("goldCount", 950).SetInt("returnTheGold", 50).SetInt("refused", 1);
    EXPECT_FALSE(store->Apply(batch));
    EXPECT_TRUE(LogMentions("STORE", "could not save"));
    // The mirror agrees with the file: nothing of the batch is there.
    EXPECT_EQ(store->GetInt("goldCount"), 1000);
    EXPECT_EQ(store->GetInt("returnTheGold"), 0);
    EXPECT_FALSE(store->HasKey("refused"));

    EXPECT_FALSE(store->SetInt("refused", 2));
    EXPECT_FALSE(store->HasKey("refused"));
    EXPECT_TRUE(store->SetInt("goldCount", 900));  // the store goes on working
  }
  auto store = OpenFile();
  EXPECT_EQ(store->GetInt("goldCount"), 900);
  EXPECT_EQ(store->GetInt("returnTheGold"), 0);
  EXPECT_FALSE(store->HasKey("refused"));
}

// Another program holds the write lock longer than the store waits: the write fails.
TEST_F(KvStoreTest, GivenFileLockedByAnotherProgram_WhenWritten_ThenReportsFailureAndKeepsOldValue) {
  auto store = OpenFile();
  ASSERT_TRUE(store->SetInt("goldCount", 1000));

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store->SetInt("goldCount", 2000));
  EXPECT_EQ(store->GetInt("goldCount"), 1000);
  EXPECT_TRUE(LogMentions("STORE", "\"goldCount\""));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store.reset();
  EXPECT_EQ(OpenFile()->GetInt("goldCount"), 1000);
}

TEST_F(KvStoreTest, GivenWrites_WhenForcedSave_ThenHarmlessAndValuesKept) {
  {
    auto store = OpenFile();
    ASSERT_TRUE(store->SetInt("deviceinfo1", 1));
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("deviceinfo1"), 1);
  }
  EXPECT_EQ(OpenFile()->GetInt("deviceinfo1"), 1);
  EXPECT_TRUE(KvStore::OpenInMemory()->Save());
}

// ---------------------------------------------------------------------------------------------
// Damaged files

std::string ValidHeaderThenJunk() {
  std::string bytes("SQLite format 3\0", 16);
  bytes += RandomBytes(4096 * 2 - 16, 7);
  return bytes;
}

// A real settings file of several pages with its second page overwritten by junk.
std::string RealFileWithJunkPage(const stdfs::path& scratch) {
  {
    auto store = KvStore::Open(scratch, nullptr);
    KvStore::Batch batch;
    for (int i = 0; i < 300; ++i) batch.SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    store->Apply(batch);
  }
  std::string bytes = ReadBytes(scratch);
  std::string junk = RandomBytes(4096, 11);
  if (bytes.size() >= 8192) bytes.replace(4096, 4096, junk);
  stdfs::remove(scratch);
  return bytes;
}

std::string OtherDatabase(const stdfs::path& scratch) {
  RawExec(scratch, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
  std::string bytes = ReadBytes(scratch);
  stdfs::remove(scratch);
  return bytes;
}

TEST_F(KvStoreTest, GivenDamagedFile_WhenOpened_ThenMovedAsideWithCompanionsAndFreshStoreOpens) {
  TempFolder scratch;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage bytes", RandomBytes(5000, 3)},
      {"valid header then junk", ValidHeaderThenJunk()},
      {"real file with a junk page", RealFileWithJunkPage(scratch.path() / "real.db")},
      {"database of another program", OtherDatabase(scratch.path() / "other.db")},
  };
  const std::regex copyName(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const stdfs::path settings = folder.path() / "settings.db";
    WriteBytes(settings, c.bytes);
    const std::string wal = "wal bytes of " + std::string(c.name), shm = "shm bytes";
    WriteBytes(settings.string() + "-wal", wal);
    WriteBytes(settings.string() + "-shm", shm);
    logLines_.clear();

    StoreOpenReport report;
    auto store = KvStore::Open(settings, &report);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(report.ok);
    EXPECT_FALSE(report.inMemory);
    EXPECT_TRUE(report.damagedMovedAside);
    const stdfs::path copy = report.damagedCopy;
    EXPECT_EQ(copy.parent_path(), folder.path());
    EXPECT_TRUE(std::regex_match(copy.filename().string(), copyName)) << copy;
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
    EXPECT_EQ(ReadBytes(copy), c.bytes);
  }
}

TEST_F(KvStoreTest, GivenEmptyFile_WhenOpened_ThenUsedAsAnEmptyStoreAndNotMovedAside) {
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
  for (int s = 0; s < 3; ++s) {
    earlier.push_back(folder_.path() / ("settings.db.damaged-" + StampOf(now + s)));
    WriteBytes(earlier.back(), "earlier copy " + std::to_string(s));
  }
  WriteBytes(file(), RandomBytes(3000, 5));

  StoreOpenReport report;
  auto store = OpenFile(&report);
  ASSERT_TRUE(report.damagedMovedAside);
  EXPECT_EQ(report.damagedCopy.substr(report.damagedCopy.size() - 2), "-2");
  EXPECT_EQ(ReadBytes(report.damagedCopy), RandomBytes(3000, 5));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadBytes(earlier[s]), "earlier copy " + std::to_string(s));

  // And a second damage right after the first keeps both copies.
  store.reset();
  WriteBytes(file(), RandomBytes(3000, 6));
  StoreOpenReport second;
  store = OpenFile(&second);
  ASSERT_TRUE(second.damagedMovedAside);
  EXPECT_NE(second.damagedCopy, report.damagedCopy);
  EXPECT_EQ(ReadBytes(report.damagedCopy), RandomBytes(3000, 5));
  EXPECT_EQ(ReadBytes(second.damagedCopy), RandomBytes(3000, 6));
  EXPECT_EQ(DamagedCopies(folder_.path()).size(), 5u);
}

// ---------------------------------------------------------------------------------------------
// Folders that cannot hold a store

TEST_F(KvStoreTest, GivenFolderThatIsAFile_WhenOpened_ThenFallsBackToMemoryAndReports) {
  WriteBytes(folder_.path() / "not-a-folder", "x");
  StoreOpenReport report;
  auto store = KvStore::Open(folder_.path() / "not-a-folder" / "settings.db", &report);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.inMemory);
  EXPECT_FALSE(report.error.empty());
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(LogMentions("STORE", "memory"));
  EXPECT_TRUE(store->SetInt("goldCount", 1000));
  EXPECT_EQ(store->GetInt("goldCount"), 1000);
}

TEST_F(KvStoreTest, GivenReadOnlyFolder_WhenOpened_ThenFallsBackToMemoryAndLeavesTheFolderAlone) {
  stdfs::permissions(folder_.path(), stdfs::perms::owner_read | stdfs::perms::owner_exec);
  if (CanWriteInto(folder_.path())) GTEST_SKIP() << "this user writes into read-only folders (root)";
  StoreOpenReport report;
  auto store = OpenFile(&report);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.inMemory);
  EXPECT_TRUE(store->SetInt("goldCount", 5));
  EXPECT_EQ(store->GetInt("goldCount"), 5);
  EXPECT_TRUE(stdfs::is_empty(folder_.path()));
}

TEST_F(KvStoreTest, GivenDamagedFileInReadOnlyFolder_WhenOpened_ThenFileUntouchedAndStoreInMemory) {
  const std::string garbage = RandomBytes(2048, 9);
  WriteBytes(file(), garbage);
  stdfs::permissions(folder_.path(), stdfs::perms::owner_read | stdfs::perms::owner_exec);
  if (CanWriteInto(folder_.path())) GTEST_SKIP() << "this user writes into read-only folders (root)";
  StoreOpenReport report;
  auto store = OpenFile(&report);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.damagedMovedAside);
  EXPECT_TRUE(report.inMemory);
  EXPECT_EQ(ReadBytes(file()), garbage);
}

}  // namespace
}  // namespace fs::eng
