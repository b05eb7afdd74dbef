// The embedded back end: the hosted database's nodes in a SQLite file of the data folder.
#include <sqlite3.h>

#include <random>
#include <thread>

#include "common/log.h"
#include "platform/hosted_backend.h"
#include "platform/sqlite_file.h"

namespace fs::eng {
namespace {

constexpr std::string_view kTag = "HOSTED";

constexpr const char* kCreateTables =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "COMMIT";
constexpr const char* kProbeNodes = "SELECT path, value FROM nodes LIMIT 0";
constexpr const char* kProbeMeta = "SELECT key, value FROM meta LIMIT 0";
constexpr const char* kSelectUser = "SELECT value FROM meta WHERE key = 'user'";
// Two openings at once may both make an id; the first one kept is everyone's.
constexpr const char* kInsertUser = "INSERT OR IGNORE INTO meta(key, value) VALUES('user', ?1)";
// "path/" up to "path0" is everything below the path: '0' is the character after '/'.
constexpr const char* kSelectUnder =
    "SELECT path, value FROM nodes WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path";
constexpr const char* kInsertRow = "INSERT INTO nodes(path, value) VALUES(?1, ?2)";

// VM steps between two looks at the deadline while a statement runs.
constexpr int kProgressSteps = 1000;
// The longest sleep of one wait for a lock held by another program.
constexpr int kBusySliceMs = 10;

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return text + " (code " + std::to_string(rc) + ")";
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text ? text : "", size_t(sqlite3_column_bytes(stmt, column)));
}

// An anonymous user id: 28 letters and digits.
std::string NewUserId() {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  std::mt19937_64 gen((uint64_t(device()) << 32) ^ device());
  std::string id(28, '0');
  for (char& c : id) c = kAlphabet[gen() % (sizeof kAlphabet - 1)];
  return id;
}

// Busy: another connection held the file at a moment no busy handler can wait out (two games
// setting up a new file at once, say); the open is tried again until the call's deadline.
enum class Opened { Ok, Damaged, Busy, Failed };

class FileBackend final : public HostedBackend {
 public:
  explicit FileBackend(std::filesystem::path file) : file_(std::move(file)) {}
  ~FileBackend() override { sqlite3_close_v2(db_); }

  std::optional<std::string> SignIn(const HostedDeadline& deadline) override;
  std::optional<std::vector<HostedRow>> ReadUnder(std::string_view path, const HostedDeadline& deadline) override;
  bool Insert(const std::vector<HostedRow>& rows, const HostedDeadline& deadline) override;
  std::string Describe() const override { return "file " + file_.string(); }

 private:
  // The deadline the running call gives the busy and progress handlers.
  class Watch {
   public:
    Watch(FileBackend* owner, const HostedDeadline& deadline) : owner_(owner) { owner_->deadline_ = &deadline; }
    ~Watch() { owner_->deadline_ = nullptr; }

   private:
    FileBackend* owner_;
  };

  Opened Open(const HostedDeadline& deadline, std::string* message);
  Opened CheckReadOnly(const HostedDeadline& deadline, std::string* message);
  Opened CheckShape(sqlite3* db, bool create, std::string* message);
  sqlite3* Connect(int flags, const HostedDeadline& deadline, int* rc);
  Opened Close(sqlite3* db, int rc, std::string_view what, std::string* message);
  bool LoadUser(std::string* message);
  // Closes the file after a call found it damaged, so that the next call opens it again.
  void Forget(int rc);

  static int OnBusy(void* self, int count);
  static int OnProgress(void* self);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::string user_;
  const HostedDeadline* deadline_ = nullptr;
};

int FileBackend::OnBusy(void* self, int count) {
  const HostedDeadline* d = static_cast<FileBackend*>(self)->deadline_;
  if (!d || d->Passed()) return 0;
  int ms = std::min(d->SliceMs(kBusySliceMs), 1 + count);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 1)));
  return 1;
}

int FileBackend::OnProgress(void* self) {
  const HostedDeadline* d = static_cast<FileBackend*>(self)->deadline_;
  return d && d->Passed() ? 1 : 0;
}

sqlite3* FileBackend::Connect(int flags, const HostedDeadline& deadline, int* rc) {
  sqlite3* db = nullptr;
  *rc = sqlite3_open_v2(file_.c_str(), &db, flags, nullptr);
  if (db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &FileBackend::OnBusy, this);
    sqlite3_progress_handler(db, kProgressSteps, &FileBackend::OnProgress, this);
  }
  return db;
}

Opened FileBackend::Close(sqlite3* db, int rc, std::string_view what, std::string* message) {
  *message = std::string(what) + ": " + ErrorText(db, rc);
  sqlite3_close_v2(db);
  if (SqliteFile_IsDamage(rc)) return Opened::Damaged;
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Opened::Busy : Opened::Failed;
}

// Looks at an existing file through a read-only connection first: a writing connection that
// finds the file damaged deletes its -wal on closing, and the -wal may hold the last records.
Opened FileBackend::CheckReadOnly(const HostedDeadline& deadline, std::string* message) {
  int rc;
  sqlite3* db = Connect(SQLITE_OPEN_READONLY, deadline, &rc);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot open", message);
  std::string text;
  rc = SqliteFile_PragmaText(db, "PRAGMA quick_check", &text);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot read", message);
  if (text != "ok") {
    *message = "check failed: " + text;
    sqlite3_close_v2(db);
    return Opened::Damaged;
  }
  Opened shape = CheckShape(db, false, message);
  if (shape == Opened::Ok) sqlite3_close_v2(db);
  return shape;
}

// Makes the tables in a new file (when `create`), or checks that the file's tables are ours.
// Closes `db` unless the answer is Ok.
Opened FileBackend::CheckShape(sqlite3* db, bool create, std::string* message) {
  std::string text;
  int rc = SqliteFile_PragmaText(db, "SELECT count(*) FROM sqlite_schema", &text);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot read", message);
  if (text == "0") {
    if (!create) return Opened::Ok;
    // One transaction: the tables are made together or not at all. Two games making them at the
    // same moment are fine: the second finds them made.
    rc = sqlite3_exec(db, kCreateTables, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return Opened::Ok;
    deadline_ = nullptr;  // the rollback must not be cut short
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Close(db, rc, "cannot make the tables", message);
  }
  SqliteStatement nodes(db, kProbeNodes), meta(db, kProbeMeta);
  rc = nodes.PrepareResult() != SQLITE_OK ? nodes.PrepareResult() : meta.PrepareResult();
  if ((rc & 0xff) == SQLITE_ERROR) {  // a database of another program: tables of other names
    *message = "not a hosted database: " + ErrorText(db, rc);
    sqlite3_close_v2(db);
    return Opened::Damaged;
  }
  if (rc != SQLITE_OK) return Close(db, rc, "cannot read", message);
  return Opened::Ok;
}

Opened FileBackend::Open(const HostedDeadline& deadline, std::string* message) {
  std::error_code ec;
  if (std::filesystem::file_size(file_, ec) > 0 && !ec) {
    Opened checked = CheckReadOnly(deadline, message);
    if (checked == Opened::Damaged) return checked;
  }
  int rc;
  sqlite3* db = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, deadline, &rc);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot open", message);
  std::string text;
  rc = SqliteFile_PragmaText(db, "PRAGMA journal_mode=WAL", &text);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot read", message);
  rc = SqliteFile_PragmaText(db, "PRAGMA synchronous=NORMAL", &text);
  if (rc != SQLITE_OK) return Close(db, rc, "cannot set synchronous mode", message);
  Opened shape = CheckShape(db, true, message);
  if (shape != Opened::Ok) return shape;
  db_ = db;
  return Opened::Ok;
}

bool FileBackend::LoadUser(std::string* message) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    SqliteStatement select(db_, kSelectUser);
    int rc = select.PrepareResult() == SQLITE_OK ? sqlite3_step(select.get()) : select.PrepareResult();
    if (rc == SQLITE_ROW) {
      user_ = ColumnText(select.get(), 0);
      return true;
    }
    if (rc != SQLITE_DONE || attempt == 1) {
      *message = "cannot read the user: " + ErrorText(db_, rc);
      return false;
    }
    SqliteStatement insert(db_, kInsertUser);
    rc = insert.PrepareResult();
    if (rc == SQLITE_OK) rc = BindText(insert.get(), 1, NewUserId()) ? sqlite3_step(insert.get()) : SQLITE_MISUSE;
    if (rc != SQLITE_DONE) {
      *message = "cannot store the user: " + ErrorText(db_, rc);
      return false;
    }
  }
  return false;
}

std::optional<std::string> FileBackend::SignIn(const HostedDeadline& deadline) {
  if (db_) return user_;
  Watch watch(this, deadline);
  std::string message;
  Opened opened = Open(deadline, &message);
  for (int attempt = 1; opened == Opened::Busy && !deadline.Passed(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(deadline.SliceMs(kBusySliceMs), attempt)));
    opened = Open(deadline, &message);
  }
  if (opened == Opened::Damaged) {
    std::string copy, moveError;
    if (!SqliteFile_MoveAside(file_, std::time(nullptr), &copy, &moveError)) {
      Log_Error(kTag, "hosted file " + file_.string() + " is damaged (" + message + ") and could not be kept aside (" +
                          moveError + "); it is not used");
      return std::nullopt;
    }
    Log_Error(kTag, "hosted file " + file_.string() + " was damaged (" + message + "); kept aside as " + copy +
                        "; starting from a fresh one");
    opened = Open(deadline, &message);
  }
  if (opened != Opened::Ok) {
    if (deadline.Passed()) message = "no answer within the time limit (" + message + ")";
    Log_Error(kTag, "cannot use hosted file " + file_.string() + ": " + message);
    return std::nullopt;
  }
  if (!LoadUser(&message)) {
    Log_Error(kTag, "cannot use hosted file " + file_.string() + ": " + message);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return std::nullopt;
  }
  return user_;
}

void FileBackend::Forget(int rc) {
  if (!SqliteFile_IsDamage(rc)) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::optional<std::vector<HostedRow>> FileBackend::ReadUnder(std::string_view path, const HostedDeadline& deadline) {
  if (!db_) return std::nullopt;
  Watch watch(this, deadline);
  SqliteStatement st(db_, kSelectUnder);
  int rc = st.PrepareResult();
  std::vector<HostedRow> rows;
  if (rc == SQLITE_OK) {
    std::string p(path);
    if (!BindText(st.get(), 1, p) || !BindText(st.get(), 2, p + "/") || !BindText(st.get(), 3, p + "0"))
      rc = SQLITE_MISUSE;
  }
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) break;
    HostedRow row{ColumnText(st.get(), 0), {}};
    switch (sqlite3_column_type(st.get(), 1)) {
      case SQLITE_INTEGER:
        row.value = int64_t(sqlite3_column_int64(st.get(), 1));
        break;
      case SQLITE_NULL:
        continue;  // never written by the game; nothing to read there
      default:     // texts, and what another program put there (reals, blobs) as their text
        row.value = ColumnText(st.get(), 1);
        break;
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    Log_Error(kTag, "cannot read " + std::string(path) + " from hosted file " + file_.string() + ": " +
                        (deadline.Passed() ? "no answer within the time limit" : ErrorText(db_, rc)));
    Forget(rc);
    return std::nullopt;
  }
  return rows;
}

bool FileBackend::Insert(const std::vector<HostedRow>& rows, const HostedDeadline& deadline) {
  if (!db_) return false;
  if (rows.empty()) return true;
  Watch watch(this, deadline);
  // A transaction a failed call could not end is ended now.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    SqliteStatement st(db_, kInsertRow);
    rc = st.PrepareResult();
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
      sqlite3_reset(st.get());
      bool bound = BindText(st.get(), 1, rows[i].path);
      if (const auto* number = std::get_if<int64_t>(&rows[i].value))
        bound = bound && sqlite3_bind_int64(st.get(), 2, *number) == SQLITE_OK;
      else
        bound = bound && BindText(st.get(), 2, std::get<std::string>(rows[i].value));
      rc = bound ? sqlite3_step(st.get()) : sqlite3_errcode(db_);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  std::string reason = deadline.Passed() ? "no answer within the time limit" : ErrorText(db_, rc);
  deadline_ = nullptr;  // the rollback must not be cut short
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  Log_Error(kTag, "could not add " + std::to_string(rows.size()) + " value(s) at " + rows[0].path +
                      " to hosted file " + file_.string() + ": " + reason);
  Forget(rc);
  return false;
}

}  // namespace

std::unique_ptr<HostedBackend> HostedBackend_OpenFile(std::filesystem::path file) {
  return std::make_unique<FileBackend>(std::move(file));
}

}  // namespace fs::eng
