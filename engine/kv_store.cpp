#include "engine/kv_store.h"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

#include "common/log.h"

namespace fs::eng {
namespace {

constexpr std::string_view kTag = "STORE";
// How long a write waits for another program holding the file's write lock before it fails.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
constexpr const char* kSelectOne = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

// The files SQLite keeps beside a database; a damaged database is moved aside with all of them.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

using Mirror = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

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

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  text += " (code " + std::to_string(rc) + ")";
  return text;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Reads a stored value. false for a row this store never writes (a real, a blob, an integer out
// of the 32-bit range); such rows are left alone and read as absent.
bool ColumnValue(sqlite3_stmt* stmt, int column, std::variant<int32_t, std::string>* out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, column);
      if (v < INT32_MIN || v > INT32_MAX) return false;
      *out = int32_t(v);
      return true;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      *out = std::string(text ? text : "", size_t(sqlite3_column_bytes(stmt, column)));
      return true;
    }
    default:
      return false;
  }
}

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  sqlite3* db = nullptr;  // set only when Ok
  Mirror mirror;
  std::string message;
};

Attempt Fail(sqlite3* db, int rc, std::string_view what) {
  Attempt a;
  a.outcome = IsDamage(rc) ? Outcome::Damaged : Outcome::Failed;
  a.message = std::string(what) + ": " + ErrorText(db, rc);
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

// Runs a pragma and returns its first result column as text.
int PragmaText(sqlite3* db, const char* sql, std::string* result) {
  Statement st(db, sql);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    *result = text ? text : "";
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int LoadAll(sqlite3* db, Mirror* mirror, int* skipped) {
  Statement st(db, kSelectAll);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    std::variant<int32_t, std::string> value;
    if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT || !ColumnValue(st.get(), 1, &value)) {
      ++*skipped;
      continue;
    }
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    (*mirror)[std::string(key, size_t(sqlite3_column_bytes(st.get(), 0)))] = std::move(value);
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens the database at `location`, checks it is a sound settings database (creating the table
// in an empty one) and loads every value. Never writes to a file that fails the checks.
Attempt OpenDatabase(const std::string& location, bool inMemory) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string text;
  if (!inMemory) {
    // The first read of the file: garbage and a valid header followed by junk fail here.
    rc = PragmaText(db, "PRAGMA journal_mode=WAL", &text);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
    if (text != "wal")
      Log_Warning(kTag, "settings file " + location + " keeps journal mode \"" + text +
                            "\" (WAL unavailable); writes stay atomic");
    rc = PragmaText(db, "PRAGMA synchronous=NORMAL", &text);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot set synchronous mode");
    text.clear();
    rc = PragmaText(db, "PRAGMA quick_check", &text);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot check");
    if (text != "ok") return Damaged(db, "check failed: " + text);
  }

  text.clear();
  rc = PragmaText(db, "SELECT count(*) FROM sqlite_schema", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (text == "0") {
    // A new or empty file: make the table. One statement, so a kill leaves it made or not.
    char* err = nullptr;
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot create the settings table");
  }

  Attempt a;
  int skipped = 0;
  rc = LoadAll(db, &a.mirror, &skipped);
  if ((rc & 0xff) == SQLITE_ERROR)  // the database exists but has no settings table of ours
    return Damaged(db, "not a settings database: " + ErrorText(db, rc));
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read the settings");
  if (skipped > 0)
    Log_Warning(kTag, std::to_string(skipped) + " stored value(s) of an unknown kind in " + location +
                          " are ignored");
  a.outcome = Outcome::Ok;
  a.db = db;
  return a;
}

// Checks an existing file through a read-only connection before the store opens it for writing.
// A writing connection that finds the file damaged deletes its -wal on closing, and the -wal may
// hold the last committed settings; a read-only one never changes the -wal (it only rebuilds the
// -shm, a scratch index SQLite derives from the -wal).
Attempt CheckReadOnly(const std::string& location) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot open");
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::string text;
  rc = PragmaText(db, "PRAGMA quick_check", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (text != "ok") return Damaged(db, "check failed: " + text);
  text.clear();
  rc = PragmaText(db, "SELECT count(*) FROM sqlite_schema", &text);
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  if (text != "0") {
    Statement st(db, kSelectAll);
    rc = st.PrepareResult();
  }
  if ((rc & 0xff) == SQLITE_ERROR) return Damaged(db, "not a settings database: " + ErrorText(db, rc));
  if (rc != SQLITE_OK) return Fail(db, rc, "cannot read");
  Attempt a;
  a.outcome = Outcome::Ok;
  sqlite3_close_v2(db);
  return a;
}

std::string LocalStamp(std::time_t now) {
  std::tm tm{};
  char buf[32] = "00000000-000000";
  if (localtime_r(&now, &tm)) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool PathTaken(const std::filesystem::path& p) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(p, ec);
  return ec ? st.type() != std::filesystem::file_type::not_found : std::filesystem::exists(st);
}

// Moves the damaged file and its companions to the first free dated name. Never replaces an
// existing file. The game runs as one process, so nothing takes the name between test and move.
bool MoveAside(const std::filesystem::path& file, std::string* copy, std::string* error) {
  const std::string base = file.string() + ".damaged-" + LocalStamp(std::time(nullptr));
  std::string target;
  for (int n = 1; n <= 1000 && target.empty(); ++n) {
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = PathTaken(candidate);
    for (auto suffix : kCompanionSuffixes) taken = taken || PathTaken(candidate + std::string(suffix));
    if (!taken) target = candidate;
  }
  if (target.empty()) {
    *error = "no free name beside " + base;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    *error = "cannot move " + file.string() + " to " + target + ": " + ec.message();
    return false;
  }
  *copy = target;
  for (auto suffix : kCompanionSuffixes) {
    std::filesystem::path companion = file.string() + std::string(suffix);
    if (!PathTaken(companion)) continue;
    std::filesystem::rename(companion, target + std::string(suffix), ec);
    if (ec) {
      *error = "cannot move " + companion.string() + " aside: " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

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

KvStore::KvStore(sqlite3* db, std::filesystem::path file, bool inMemory)
    : db_(db), file_(std::move(file)), inMemory_(inMemory) {}

KvStore::~KvStore() { sqlite3_close_v2(db_); }

std::unique_ptr<KvStore> KvStore::OpenInMemory() {
  Attempt a = OpenDatabase(":memory:", true);
  if (a.outcome != Outcome::Ok) {
    Log_Error(kTag, "cannot make an in-memory store: " + a.message);
    return nullptr;
  }
  return std::unique_ptr<KvStore>(new KvStore(a.db, {}, true));
}

std::unique_ptr<KvStore> KvStore::Open(const std::filesystem::path& file, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& r = report ? *report : local;
  r = StoreOpenReport{};

  Attempt a;
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > 0 && !ec) a = CheckReadOnly(file.string());
  // Only damage found by the read-only check stops here; anything else the writing open reports.
  if (a.outcome != Outcome::Damaged) a = OpenDatabase(file.string(), false);
  if (a.outcome == Outcome::Damaged) {
    std::string copy, moveError;
    if (MoveAside(file, &copy, &moveError)) {
      r.damagedMovedAside = true;
      r.damagedCopy = copy;
      r.error = "settings file " + file.string() + " was damaged (" + a.message + "); kept aside as " + copy;
      Log_Error(kTag, r.error + "; starting from fresh settings");
      a = OpenDatabase(file.string(), false);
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
    auto store = std::unique_ptr<KvStore>(new KvStore(a.db, file, false));
    store->mirror_ = std::move(a.mirror);
    return store;
  }

  // No file store: keep the game going on an in-memory one; the file on disk is left as it is.
  if (r.error.empty())
    r.error = "cannot use settings file " + file.string() + ": " + a.message;
  else if (r.damagedMovedAside)
    r.error += "; a fresh one cannot be made either: " + a.message;
  r.inMemory = true;
  Log_Error(kTag, r.error + "; settings are kept in memory for this run only");
  return OpenInMemory();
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
  return ApplyOps({{Batch::OpKind::SetInt, std::string(key), value, {}}});
}

bool KvStore::SetString(std::string_view key, std::string_view value) {
  return ApplyOps({{Batch::OpKind::SetString, std::string(key), 0, std::string(value)}});
}

bool KvStore::DeleteKey(std::string_view key) {
  return ApplyOps({{Batch::OpKind::Delete, std::string(key), 0, {}}});
}

bool KvStore::Apply(const Batch& batch) { return ApplyOps(batch.ops_); }

bool KvStore::ApplyOps(const std::vector<Batch::Op>& ops) {
  if (ops.empty()) return true;
  auto describe = [&ops] {
    return ops.size() == 1 ? "\"" + ops[0].key + "\""
                           : std::to_string(ops.size()) + " settings (\"" + ops[0].key + "\", ...)";
  };

  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log_Error(kTag, "could not save " + describe() + ": " + ErrorText(db_, rc) + "; the old value stays");
    return false;
  }

  std::string failure;
  {
    Statement upsert(db_, kUpsert);
    Statement remove(db_, kDelete);
    if (upsert.PrepareResult() != SQLITE_OK || remove.PrepareResult() != SQLITE_OK) {
      rc = upsert.PrepareResult() != SQLITE_OK ? upsert.PrepareResult() : remove.PrepareResult();
      failure = ErrorText(db_, rc);
    }
    for (size_t i = 0; failure.empty() && i < ops.size(); ++i) {
      const Batch::Op& op = ops[i];
      sqlite3_stmt* st = op.kind == Batch::OpKind::Delete ? remove.get() : upsert.get();
      sqlite3_reset(st);
      bool bound = BindText(st, 1, op.key);
      if (op.kind == Batch::OpKind::SetInt)
        bound = bound && sqlite3_bind_int(st, 2, op.intValue) == SQLITE_OK;
      else if (op.kind == Batch::OpKind::SetString)
        bound = bound && BindText(st, 2, op.textValue);
      rc = bound ? sqlite3_step(st) : sqlite3_errcode(db_);
      if (rc != SQLITE_DONE) failure = ErrorText(db_, rc);
    }
  }
  if (failure.empty()) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failure = ErrorText(db_, rc);
  }

  if (!failure.empty()) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log_Error(kTag, "could not save " + describe() + ": " + failure + "; the old value stays");
    // The file is back where it was; make sure the mirror says what the file says.
    ReloadKeys(ops);
    return false;
  }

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
  return true;
}

void KvStore::ReloadKeys(const std::vector<Batch::Op>& ops) {
  std::set<std::string> keys;
  for (const Batch::Op& op : ops) keys.insert(op.key);
  Statement st(db_, kSelectOne);
  if (st.PrepareResult() != SQLITE_OK) return;
  for (const std::string& key : keys) {
    sqlite3_reset(st.get());
    if (!BindText(st.get(), 1, key)) continue;
    int rc = sqlite3_step(st.get());
    Value value;
    if (rc == SQLITE_ROW && ColumnValue(st.get(), 0, &value))
      mirror_.insert_or_assign(key, std::move(value));
    else if (rc == SQLITE_DONE || rc == SQLITE_ROW)
      mirror_.erase(key);
    // Any other result: the file cannot be read now; the mirror keeps the value it had, which is
    // what the rolled-back file holds.
  }
}

bool KvStore::Save() {
  if (inMemory_) return true;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log_Warning(kTag, "forced save of " + file_.string() + " did not complete: " + ErrorText(db_, rc));
    return false;
  }
  return true;
}

}  // namespace fs::eng
