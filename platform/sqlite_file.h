// Keeping a damaged SQLite file aside, for the stores that live in the data folder.
//
// Also the small pieces every SQLite user of the data folder needs: a prepared statement that
// finalises itself, and a pragma's first result read as text.
//
// A damaged database is never written over: it is renamed with its -wal, -shm and -journal
// companions to the first free dated name beside it ("hosted.db.damaged-20261230-071500", then
// "-2", "-3" ...), so that the player, or whoever looks into it, still has every byte of it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace fs::eng {

// A prepared statement, finalised when it goes out of scope.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  int PrepareResult() const { return rc_; }  // SQLITE_OK when the statement is usable
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = 0;
};

// Runs `sql` (a pragma or a one-value query) to its end and keeps its first result column of
// the first row in `result` (unchanged when there is no row). Returns the SQLite result code.
int SqliteFile_PragmaText(sqlite3* db, const char* sql, std::string* result);

// True for the SQLite result codes that mean the file is not a sound database (not a database
// at all, or corrupt), as opposed to one that cannot be used just now (locked, read-only, full).
bool SqliteFile_IsDamage(int resultCode);

// Moves `file` and its companions aside under a dated name (local time `now`). Never replaces an
// existing file. false: `error` says what could not be moved; `copy` names the main file's new
// place whenever that one was moved.
bool SqliteFile_MoveAside(const std::filesystem::path& file, std::time_t now, std::string* copy,
                          std::string* error);

}  // namespace fs::eng
