#include "platform/sqlite_file.h"

#include <sqlite3.h>

#include <array>
#include <string_view>
#include <system_error>

namespace fs::eng {
namespace {

// The files SQLite keeps beside a database.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

std::string LocalStamp(std::time_t now) {
  std::tm tm{};
  char buf[32] = "00000000-000000";
  if (localtime_r(&now, &tm)) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A dangling symlink counts as taken, and so does a name that cannot be examined, because a rename
// would silently replace what is there.
bool PathTaken(const std::filesystem::path& p) {
  std::error_code ec;
  auto st = std::filesystem::symlink_status(p, ec);
  return ec ? st.type() != std::filesystem::file_type::not_found : std::filesystem::exists(st);
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
  rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

int SqliteFile_PragmaText(sqlite3* db, const char* sql, std::string* result) {
  SqliteStatement st(db, sql);
  if (st.PrepareResult() != SQLITE_OK) return st.PrepareResult();
  int rc = sqlite3_step(st.get());
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    *result = text ? text : "";
    // Later rows are dropped, but stepping on to SQLITE_DONE lets an error after the first row
    // still reach the caller.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteFile_IsDamage(int resultCode) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB, 267, becomes 11,
  // SQLITE_CORRUPT.
  int primary = resultCode & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SqliteFile_MoveAside(const std::filesystem::path& file, std::time_t now, std::string* copy,
                          std::string* error) {
  const std::string base = file.string() + ".damaged-" + LocalStamp(now);
  std::string target;
  for (int n = 1; n <= 1000 && target.empty(); ++n) {
    std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = PathTaken(candidate);
    // The companions must fit the same name, since SQLite finds a database's log and journal by
    // its file name.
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

}  // namespace fs::eng
