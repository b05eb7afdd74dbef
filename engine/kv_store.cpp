// The settings store. Sections: SQLite helpers; checking and loading a file; opening for
// writing; moving a damaged file aside; the writer thread; the store itself.
#include "engine/kv_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "common/log.h"
#include "platform/sqlite_file.h"

namespace fs::eng {
namespace {

using kv_detail::Mirror;
using kv_detail::Unreadable;
using kv_detail::Value;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kTag = "STORE";
// How long opening waits for another program holding the file's lock before it gives up.
constexpr int kOpenBusyTimeoutMs = 2000;
// How long one write of the writer thread waits for such a lock before it counts as failed.
constexpr int kWriteBusyTimeoutMs = 250;
// The pause before a failed write is tried again: doubled after each failure, up to the longest.
constexpr std::chrono::milliseconds kFirstRetry{100};
constexpr std::chrono::milliseconds kLongestRetry{2000};

constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// Every SQLite database file begins with these 16 bytes.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// ---------------------------------------------------------------------------------------------
// SQLite helpers

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int PrepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file or its folder cannot be written by this process.
bool IsReadOnly(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// The file refuses this very change, and would refuse it again: another program's trigger or
// constraint, a value too big, a table that is gone.
bool IsRefusal(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG ||
         primary == SQLITE_RANGE || primary == SQLITE_ERROR;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  text += " (code " + std::to_string(rc) + ")";
  return text;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text ? text : "", size_t(sqlite3_column_bytes(stmt, column)));
}

// A stored value as the store holds it: an integer in the 32-bit range, a text, or Unreadable
// for anything else (a real, a blob, a wider integer), which the store keeps but never reads.
Value ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, column);
      if (v < INT32_MIN || v > INT32_MAX) return Unreadable{};
      return int32_t(v);
    }
    case SQLITE_TEXT:
      return ColumnText(stmt, column);
    default:
      return Unreadable{};
  }
}

// Runs a statement and returns its first result column as text.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  Statement st(db, sql);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    *result = ColumnText(st.get(), 0);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// ---------------------------------------------------------------------------------------------
// Checking and loading a file

enum class Outcome { Ok, Damaged, ReadOnly, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  sqlite3* db = nullptr;  // set only when Ok
  Mirror mirror;
  std::string message;
  int rc = SQLITE_OK;  // the SQLite result behind a failure
};

Attempt Fail(sqlite3* db, int rc, std::string_view what) {
  Attempt a;
  a.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
  a.message = std::string(what) + ": " + ErrorText(db, rc);
  a.rc = rc;
  sqlite3_close_v2(db);
  return a;
}

Attempt Damaged(sqlite3* db, std::string message) {
  Attempt a;
  a.outcome = Outcome::Damaged;
  a.message = std::move(message);
  sqlite3_close_v2(db);
  return a;
}

Attempt ReadOnly(sqlite3* db, int rc, std::string_view what) {
  Attempt a = Fail(db, rc, what);
  a.outcome = Outcome::ReadOnly;
  return a;
}

// Where SQLite puts a column's values, from its declared type (SQLite's own rules).
enum class Affinity { Integer, Text, None, Real, Numeric };
Affinity AffinityOf(std::string declared) {
  for (char& c : declared) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto has = [&declared](const char* part) { return declared.find(part) != std::string::npos; };
  if (has("INT")) return Affinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
  if (has("BLOB") || declared.empty()) return Affinity::None;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
  return Affinity::Numeric;
}

bool SameName(std::string a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

enum class Shape { Empty, Good, Bad };

// Whether the database holds a settings table this store can use: a table (not a view or a
// virtual table) of exactly a text `key` that is its whole primary key and a `value` that keeps
// integers and texts as they are given. An empty database has nothing yet.
Shape CheckShape(sqlite3* db, std::string* why, int* rc) {
  std::string text;
  *rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", &text);
  if (*rc != SQLITE_OK) return Shape::Bad;
  if (text == "0") return Shape::Empty;

  text.clear();
  *rc = QueryText(db, "SELECT type || ' ' || coalesce(sql, '') FROM sqlite_schema WHERE name = 'settings' COLLATE NOCASE",
                  &text);
  if (*rc != SQLITE_OK) return Shape::Bad;
  if (text.empty()) {
    *why = "no settings table";
    return Shape::Bad;
  }
  if (text.rfind("table ", 0) != 0) {
    *why = "settings is a " + text.substr(0, text.find(' ')) + ", not a table";
    return Shape::Bad;
  }
  std::string head = text.substr(6, 20);
  for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (head.rfind("CREATE VIRTUAL", 0) == 0) {
    *why = "settings is a virtual table";
    return Shape::Bad;
  }

  Statement st(db, "SELECT name, type, pk, hidden FROM pragma_table_xinfo('settings')");
  if ((*rc = st.PrepareResult()) != SQLITE_OK) return Shape::Bad;
  int columns = 0;
  bool keyOk = false, valueOk = false;
  while ((*rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    ++columns;
    std::string name = ColumnText(st.get(), 0);
    Affinity affinity = AffinityOf(ColumnText(st.get(), 1));
    int pk = sqlite3_column_int(st.get(), 2), hidden = sqlite3_column_int(st.get(), 3);
    if (hidden != 0) continue;
    if (SameName(name, "key"))
      keyOk = pk == 1 && (affinity == Affinity::Text || affinity == Affinity::None);
    else if (SameName(name, "value"))
      valueOk = pk == 0 && affinity == Affinity::None;
  }
  if (*rc != SQLITE_DONE) return Shape::Bad;
  *rc = SQLITE_OK;
  if (columns != 2 || !keyOk || !valueOk) {
    *why = "the settings table is not of the shape (key TEXT PRIMARY KEY, value)";
    return Shape::Bad;
  }
  return Shape::Good;
}

int LoadAll(sqlite3* db, Mirror* mirror, const std::string& location) {
  Statement st(db, kSelectAll);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc, unreadable = 0, nameless = 0;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    // A key that is not a text cannot be named by any text key: no key of this store.
    if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) {
      ++nameless;
      continue;
    }
    Value value = ColumnValue(st.get(), 1);
    if (std::holds_alternative<Unreadable>(value)) ++unreadable;
    (*mirror)[ColumnText(st.get(), 0)] = std::move(value);
  }
  if (unreadable > 0)
    Log_Warning(kTag, std::to_string(unreadable) + " stored value(s) in " + location +
                          " are of a kind this game never writes; they are kept, and read as absent values");
  if (nameless > 0)
    Log_Warning(kTag, std::to_string(nameless) + " row(s) in " + location + " have no text key and are ignored");
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the first bytes of a file that is not empty: a file SQLite did not write is damaged
// (SQLite itself takes a 1-byte file for an empty database and writes over it).
Attempt CheckHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(kSqliteHeader.size(), '\0');
  in.read(head.data(), std::streamsize(head.size()));
  Attempt a;
  if (in.bad() || (!in && !in.eof()) || !in.is_open()) {
    a.outcome = Outcome::Failed;
    a.message = "cannot read the file";
    return a;
  }
  head.resize(size_t(in.gcount()));
  if (head != kSqliteHeader) {
    a.outcome = Outcome::Damaged;
    a.message = "not a database file: it does not begin with the SQLite header";
    return a;
  }
  a.outcome = Outcome::Ok;
  return a;
}

// An address for SQLite that opens the file as one no program changes: no locks, no -shm, no
// -wal. Used only to read a file whose folder cannot be written and that has no -wal to lose.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

bool HasJournalContent(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file.string() + "-wal", ec);
  return !ec && size > 0;
}

// Checks an existing file through a read-only connection, and loads its values. A writing
// connection that finds the file damaged deletes its -wal on closing, and the -wal may hold the
// last committed settings; a read-only one never changes the -wal (it only rebuilds the -shm, a
// scratch index SQLite derives from the -wal).
Attempt Inspect(const std::filesystem::path& file, bool immutable) {
  sqlite3* db = nullptr;
  std::string name = immutable ? ImmutableUri(file) : file.string();
  int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  std::string text;
  rc = QueryText(db, "PRAGMA quick_check", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (text != "ok") return Damaged(db, "check failed: " + text);
  std::string why;
  Shape shape = CheckShape(db, &why, &rc);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (shape == Shape::Bad) return Damaged(db, "not a settings database: " + why);
  Attempt a;
  if (shape == Shape::Good) {
    rc = LoadAll(db, &a.mirror, file.string());
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the settings");
  }
  a.outcome = Outcome::Ok;
  sqlite3_close_v2(db);
  return a;
}

// ---------------------------------------------------------------------------------------------
// Opening for writing

bool SystemRefusedWriting(sqlite3* db) {
  int e = db ? sqlite3_system_errno(db) : 0;
  return e == EACCES || e == EPERM || e == EROFS;
}

// Opens the database for writing, checks it is a sound settings database (creating the table in
// an empty one), makes sure it can be written, and loads every value. Never writes to a file
// that fails the checks; the one probe write is rolled back.
Attempt OpenForWriting(const std::filesystem::path& file) {
  const std::string location = file.string();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::error_code ec;
    bool folderRefused = !std::filesystem::exists(file, ec) && std::filesystem::is_directory(file.parent_path(), ec);
    if (folderRefused || SystemRefusedWriting(db)) return ReadOnly(db, rc, "cannot open for writing");
    return Fail(db, rc, "cannot open");
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  if (sqlite3_db_readonly(db, "main") == 1) {
    Attempt a;
    a.outcome = Outcome::ReadOnly;
    a.message = "the file is read-only";
    sqlite3_close_v2(db);
    return a;
  }

  // The first read of the file: garbage and a valid header followed by junk fail here.
  std::string text;
  rc = QueryText(db, "PRAGMA journal_mode=WAL", &text);
  if (IsReadOnly(rc)) return ReadOnly(db, rc, "cannot write beside the file");
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (text != "wal")
    Log_Warning(kTag, "settings file " + location + " keeps journal mode \"" + text +
                          "\" (WAL unavailable); writes stay atomic");
  rc = QueryText(db, "PRAGMA synchronous=NORMAL", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot set synchronous mode");
  text.clear();
  rc = QueryText(db, "PRAGMA quick_check", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot check");
  if (text != "ok") return Damaged(db, "check failed: " + text);

  std::string why;
  Shape shape = CheckShape(db, &why, &rc);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (shape == Shape::Bad) return Damaged(db, "not a settings database: " + why);
  if (shape == Shape::Empty) {
    // A new or empty file: make the table. One statement, so a kill leaves it made or not.
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (IsReadOnly(rc)) return ReadOnly(db, rc, "cannot create the settings table");
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot create the settings table");
  }

  // A write that is rolled back: a file that opens for writing may still refuse every write (a
  // journal that cannot be made in a read-only folder). Any other refusal here (another program
  // holding the lock) says nothing about later writes, which the writer tries again.
  rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, "INSERT OR REPLACE INTO settings(key, value) VALUES('', 0)", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (IsReadOnly(rc)) return ReadOnly(db, rc, "the file refuses writes");

  Attempt a;
  rc = LoadAll(db, &a.mirror, location);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the settings");
  a.outcome = Outcome::Ok;
  a.db = db;
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The writer thread: owns the file's connection and writes the queued changes in order.

class KvStore::Writer {
 public:
  using Op = Batch::Op;

  Writer(sqlite3* db, std::string location) : db_(db), location_(std::move(location)) {
    sqlite3_busy_timeout(db_, kWriteBusyTimeoutMs);
    thread_ = std::thread([this] { Run(); });
  }
  ~Writer() { Close(kCloseWait); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Queues a transaction, or a checkpoint when `ops` is empty; returns its number.
  uint64_t Push(std::vector<Op> ops) {
    std::lock_guard lock(mutex_);
    bool checkpoint = ops.empty();
    // A checkpoint asked for again before the last one ran is the same checkpoint.
    if (checkpoint && !queue_.empty() && queue_.back().checkpoint) return queue_.back().seq;
    uint64_t seq = nextSeq_++;
    queue_.push_back({seq, checkpoint, std::move(ops)});
    if (!checkpoint) ++pendingWrites_;
    wake_.notify_one();
    return seq;
  }

  uint64_t LastSeq() const {
    std::lock_guard lock(mutex_);
    return nextSeq_ - 1;
  }

  // Waits until entry `seq` has left the queue; true when it did within `limit`.
  bool WaitFor(uint64_t seq, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, limit, [&] { return doneSeq_ >= seq; });
  }

  WriteFate Fate(uint64_t seq) const {
    std::lock_guard lock(mutex_);
    if (seq > doneSeq_) return WriteFate::Pending;
    return std::binary_search(refusedSeqs_.begin(), refusedSeqs_.end(), seq) ? WriteFate::Refused
                                                                            : WriteFate::Stored;
  }

  bool CheckpointFailed(uint64_t seq) const {
    std::lock_guard lock(mutex_);
    return failedCheckpoint_ == seq;
  }

  bool AllStored() const {
    std::lock_guard lock(mutex_);
    return pendingWrites_ == 0 && state_.refused == 0;
  }

  StoreWriteState State() const {
    std::lock_guard lock(mutex_);
    StoreWriteState s = state_;
    s.pending = pendingWrites_;
    return s;
  }

  // Waits up to `limit` for the queue to empty, stops the thread and closes the connection. What
  // is still queued then is lost, and logged.
  void Close(std::chrono::milliseconds limit) {
    {
      std::unique_lock lock(mutex_);
      if (!thread_.joinable()) return;
      done_.wait_for(lock, limit, [&] { return pendingWrites_ == 0; });
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (pendingWrites_ > 0) {
      std::vector<Op> lost;
      for (const Entry& e : queue_) lost.insert(lost.end(), e.ops.begin(), e.ops.end());
      Log_Error(kTag, std::to_string(pendingWrites_) + " write(s) of " + Describe(lost) + " could not be saved to " +
                          location_ + " before closing (" + state_.lastError + "); they are lost");
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

 private:
  struct Entry {
    uint64_t seq;
    bool checkpoint;
    std::vector<Op> ops;
  };
  struct Result {
    int rc = SQLITE_OK;
    std::string error;
  };

  static std::string Describe(const std::vector<Op>& ops) {
    std::vector<std::string> keys;
    for (const Op& op : ops)
      if (std::find(keys.begin(), keys.end(), op.key) == keys.end()) keys.push_back(op.key);
    if (keys.size() == 1) return "\"" + keys[0] + "\"";
    return std::to_string(keys.size()) + " settings (\"" + (keys.empty() ? "" : keys[0]) + "\", ...)";
  }

  void Run() {
    std::unique_lock lock(mutex_);
    auto retry = kFirstRetry;
    Clock::time_point retryAt{};
    while (!stop_) {
      if (queue_.empty()) {
        wake_.wait(lock);
        continue;
      }
      if (state_.failing && Clock::now() < retryAt) {
        wake_.wait_until(lock, retryAt);
        continue;
      }
      // Only this thread removes entries, and a deque keeps its elements in place when others
      // are added, so the head can be read unlocked.
      const Entry& head = queue_.front();
      lock.unlock();
      Result result = head.checkpoint ? Checkpoint() : Write(head.ops);
      lock.lock();

      if (head.checkpoint) {
        if (result.rc != SQLITE_OK) {
          failedCheckpoint_ = head.seq;
          Log_Warning(kTag, "forced save of " + location_ + " did not complete: " + result.error);
        }
      } else if (result.rc == SQLITE_OK) {
        if (state_.failing)
          Log_Info(kTag, "settings reach " + location_ + " again, after " + std::to_string(state_.failedAttempts) +
                             " failed attempt(s) in this run");
        state_.failing = false;
        retry = kFirstRetry;
      } else {
        ++state_.failedAttempts;
        state_.lastError = result.error;
        if (IsRefusal(result.rc)) {
          ++state_.refused;
          refusedSeqs_.push_back(head.seq);  // in order: the queue is written in order
          Log_Error(kTag, "the settings file refused " + Describe(head.ops) + ": " + result.error +
                              "; the change holds for this run only");
        } else {
          if (!state_.failing)
            Log_Error(kTag, "could not save " + Describe(head.ops) + ": " + result.error +
                                "; kept, and tried again until the file takes it");
          state_.failing = true;
          retryAt = Clock::now() + retry;
          retry = std::min(retry * 2, kLongestRetry);
          continue;  // the head stays queued
        }
      }
      if (!head.checkpoint) --pendingWrites_;
      doneSeq_ = head.seq;
      queue_.pop_front();
      done_.notify_all();
    }
  }

  // One transaction: all of the ops or none.
  Result Write(const std::vector<Op>& ops) {
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return {rc, ErrorText(db_, rc)};
    if (!upsert_) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK && !remove_)
      rc = sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < ops.size(); ++i) {
      const Op& op = ops[i];
      sqlite3_stmt* st = op.kind == Batch::OpKind::Delete ? remove_ : upsert_;
      sqlite3_reset(st);
      bool bound = BindText(st, 1, op.key);
      if (op.kind == Batch::OpKind::SetInt)
        bound = bound && sqlite3_bind_int(st, 2, op.intValue) == SQLITE_OK;
      else if (op.kind == Batch::OpKind::SetString)
        bound = bound && BindText(st, 2, op.textValue);
      rc = bound ? sqlite3_step(st) : sqlite3_errcode(db_);
      sqlite3_reset(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return {};
    Result failed{rc, ErrorText(db_, rc)};
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return failed;
  }

  Result Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) return {rc, ErrorText(db_, rc)};
    return {};
  }

  sqlite3* db_;
  const std::string location_;
  sqlite3_stmt* upsert_ = nullptr;  // prepared once, on the writer thread
  sqlite3_stmt* remove_ = nullptr;

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the writer waits for work
  std::condition_variable done_;  // callers wait for the writer
  std::deque<Entry> queue_;
  uint64_t nextSeq_ = 1;
  uint64_t doneSeq_ = 0;
  uint64_t failedCheckpoint_ = 0;
  size_t pendingWrites_ = 0;
  std::vector<uint64_t> refusedSeqs_;  // the writes refused for good, in order
  StoreWriteState state_;
  bool stop_ = false;
  std::thread thread_;
};

// ---------------------------------------------------------------------------------------------
// Batch

KvStore::Batch& KvStore::Batch::SetInt(std::string_view key, int32_t value) {
  ops_.push_back({OpKind::SetInt, std::string(key), value, {}});
  return *this;
}

KvStore::Batch& KvStore::Batch::SetString(std::string_view key, std::string_view value) {
  ops_.push_back({OpKind::SetString, std::string(key), 0, std::string(value)});
  return *this;
}

KvStore::Batch& KvStore::Batch::DeleteKey(std::string_view key) {
  ops_.push_back({OpKind::Delete, std::string(key), 0, {}});
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Opening

std::string StoreNotice(const StoreOpenReport& report, bool turkish) {
  if (!report.inMemory) return {};
  if (report.readOnly)
    return turkish ? "Ayar dosyası salt okunur: bu oyunda değişen altın ve ayarlar oyun kapanınca kaybolacak."
                   : "The settings file is read-only: gold and settings changed in this game will be lost when it "
                     "closes.";
  return turkish ? "Ayarlar kaydedilemiyor: bu oyunda değişen altın ve ayarlar oyun kapanınca kaybolacak."
                 : "The settings cannot be saved: gold and settings changed in this game will be lost when it closes.";
}

KvStore::KvStore(Mirror mirror, std::filesystem::path file, std::unique_ptr<Writer> writer)
    : mirror_(std::move(mirror)), file_(std::move(file)), writer_(std::move(writer)) {}

KvStore::~KvStore() {
  if (writer_) writer_->Close(kCloseWait);
}

std::unique_ptr<KvStore> KvStore::OpenInMemory() { return std::unique_ptr<KvStore>(new KvStore({}, {}, nullptr)); }

std::unique_ptr<KvStore> KvStore::Open(const std::filesystem::path& file, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& r = report ? *report : local;
  r = StoreOpenReport{};
  auto opened = [&r](std::unique_ptr<KvStore> store) {
    store->opened_ = r;
    return store;
  };

  // An existing file is checked, and its values loaded, before anything opens it for writing.
  Attempt a;
  a.outcome = Outcome::Ok;
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > 0 && !ec) {
    a = CheckHeader(file);
    if (a.outcome == Outcome::Ok) a = Inspect(file, false);
    // A folder that cannot be written keeps SQLite from reading a WAL database the usual way; with
    // no -wal to take into account, the main file alone holds every value.
    if (a.outcome == Outcome::Failed && IsReadOnly(a.rc) && !HasJournalContent(file)) {
      Attempt frozen = Inspect(file, true);
      if (frozen.outcome == Outcome::Ok) {
        a = std::move(frozen);
        a.outcome = Outcome::ReadOnly;
        a.message = "its folder cannot be written";
      }
    }
  }
  Mirror checked = std::move(a.mirror);
  // Only damage and a read-only folder found by the check stop here; anything else the writing
  // open reports.
  if (a.outcome == Outcome::Ok || a.outcome == Outcome::Failed) a = OpenForWriting(file);
  if (a.outcome == Outcome::Damaged) {
    std::string copy, moveError;
    if (SqliteFile_MoveAside(file, std::time(nullptr), &copy, &moveError)) {
      r.damagedMovedAside = true;
      r.damagedCopy = copy;
      r.error = "settings file " + file.string() + " was damaged (" + a.message + "); kept aside as " + copy;
      Log_Error(kTag, r.error + "; starting from fresh settings");
      checked.clear();
      a = OpenForWriting(file);
    } else {
      r.damagedCopy = copy;
      r.error = "settings file " + file.string() + " is damaged (" + a.message +
                ") and could not be kept aside (" + moveError + ")";
      a.outcome = Outcome::Failed;
      a.message = r.error;
    }
  }

  if (a.outcome == Outcome::Ok) {
    r.ok = true;
    return opened(std::unique_ptr<KvStore>(
        new KvStore(std::move(a.mirror), file, std::make_unique<Writer>(a.db, file.string()))));
  }

  r.inMemory = true;
  if (a.outcome == Outcome::ReadOnly) {
    // The file's values are this run's starting point; nothing is written to it.
    r.readOnly = true;
    std::string what = "settings file " + file.string() + " cannot be written (" + a.message + ")";
    r.error = r.damagedMovedAside ? r.error + "; " + what : what;
    Log_Error(kTag, r.error + "; its values are read, and this run's changes are kept in memory only");
    return opened(std::unique_ptr<KvStore>(new KvStore(std::move(checked), file, nullptr)));
  }
  // No file store: keep the game going on an in-memory one; the file on disk is left as it is.
  if (r.error.empty())
    r.error = "cannot use settings file " + file.string() + ": " + a.message;
  else if (r.damagedMovedAside)
    r.error += "; a fresh one cannot be made either: " + a.message;
  Log_Error(kTag, r.error + "; settings are kept in memory for this run only");
  return opened(OpenInMemory());
}

// ---------------------------------------------------------------------------------------------
// Reads

bool KvStore::HasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

int32_t KvStore::GetInt(std::string_view key) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return 0;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : 0;
}

std::string KvStore::GetString(std::string_view key) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

// ---------------------------------------------------------------------------------------------
// Writes

bool KvStore::SetInt(std::string_view key, int32_t value) {
  return Take({{Batch::OpKind::SetInt, std::string(key), value, {}}});
}

bool KvStore::SetString(std::string_view key, std::string_view value) {
  return Take({{Batch::OpKind::SetString, std::string(key), 0, std::string(value)}});
}

bool KvStore::DeleteKey(std::string_view key) { return Take({{Batch::OpKind::Delete, std::string(key), 0, {}}}); }

bool KvStore::Apply(const Batch& batch) { return Take(batch.ops_); }

bool KvStore::Take(std::vector<Batch::Op> ops) {
  if (ops.empty()) return true;
  for (const Batch::Op& op : ops) {
    switch (op.kind) {
      case Batch::OpKind::SetInt:
        mirror_.insert_or_assign(op.key, Value(op.intValue));
        break;
      case Batch::OpKind::SetString:
        mirror_.insert_or_assign(op.key, Value(op.textValue));
        break;
      case Batch::OpKind::Delete:
        mirror_.erase(op.key);
        break;
    }
  }
  if (writer_) lastWrite_ = writer_->Push(std::move(ops));
  return true;
}

KvStore::WriteId KvStore::LastWrite() const { return lastWrite_; }

WriteFate KvStore::Fate(WriteId id) const {
  if (!writer_ || id == 0) return WriteFate::Stored;
  return writer_->Fate(id);
}

bool KvStore::AllStored() const { return !writer_ || writer_->AllStored(); }

StoreWriteState KvStore::WriteState() const { return writer_ ? writer_->State() : StoreWriteState{}; }

bool KvStore::WaitUntilStored(std::chrono::milliseconds limit) {
  if (!writer_) return true;
  writer_->WaitFor(writer_->LastSeq(), limit);
  return writer_->AllStored();
}

bool KvStore::Save(std::chrono::milliseconds limit) {
  if (!writer_) return true;
  uint64_t seq = writer_->Push({});
  return writer_->WaitFor(seq, limit) && !writer_->CheckpointFailed(seq) && writer_->AllStored();
}

}  // namespace fs::eng
