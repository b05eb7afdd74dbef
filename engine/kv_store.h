// The key-value settings store: every persistent value of the game lives here under a fixed
// text key, as a 32-bit signed integer or a text.
//
// The store is one SQLite file (WAL journal, synchronous=NORMAL). Every write is one
// `BEGIN IMMEDIATE` transaction, so a crash or a kill at any moment leaves each key holding
// either its previous or its new value. A Batch changes several keys in one transaction: all of
// them or none (a stake charged together with its refund record). A power cut may lose the last
// writes before a forced Save(), but never leaves a key half-written.
//
// Reads come from an in-memory mirror loaded at open; writes go through to the file at once and
// reach the mirror only once the file has them, so a write that fails (disk full, I/O error,
// the file locked by another program) is logged, returns false and leaves the mirror agreeing
// with the file.
//
// Reading rules: an absent key reads 0 or the empty text. A key holding a text reads 0 as an
// integer, and a key holding an integer reads the empty text as a text (the absent value of the
// asked type). Writing a key replaces its value and its type.
//
// A damaged settings file (garbage, a valid header followed by junk, a database of another
// shape) is never written over: it is moved aside with its -wal and -shm (and any -journal)
// under a dated name ("settings.db.damaged-20261230-071500", with a "-2", "-3" ... suffix when
// that name is taken), a "STORE" log line says so, and the game starts from a fresh store. The
// file is checked through a read-only connection first, because a writing connection that finds
// damage deletes the -wal on closing. An empty file is a valid empty store. When no file store
// can be made at all (a read-only folder), the store lives in memory for this run and the report
// says so; the files on disk are left as they are.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace fs::eng {

struct StoreOpenReport {
  bool ok = false;                 // true: the store is backed by the file asked for
  bool damagedMovedAside = false;  // the file was damaged and now lies at damagedCopy
  std::string damagedCopy;         // path of the kept-aside damaged file ("" when none)
  bool inMemory = false;           // no file could be used: the store lives in memory this run
  std::string error;               // what went wrong, for the log and the player ("" when nothing)
};

class KvStore {
 public:
  // Several key changes applied together by KvStore::Apply, in the order they were added.
  class Batch {
   public:
    Batch& SetInt(std::string_view key, int32_t value);
    Batch& SetString(std::string_view key, std::string_view value);
    Batch& DeleteKey(std::string_view key);

    bool Empty() const { return ops_.empty(); }
    size_t Size() const { return ops_.size(); }

   private:
    friend class KvStore;
    enum class OpKind { SetInt, SetString, Delete };
    struct Op {
      OpKind kind;
      std::string key;
      int32_t intValue = 0;
      std::string textValue;
    };
    std::vector<Op> ops_;
  };

  // Opens (or creates) the settings file. Never returns a store that would write over a damaged
  // file. Returns a usable store in every case but one: nullptr only when not even an in-memory
  // database could be made. `report` may be null.
  static std::unique_ptr<KvStore> Open(const std::filesystem::path& file, StoreOpenReport* report);
  // An empty store that lives in memory only (tests, tools without a data folder).
  static std::unique_ptr<KvStore> OpenInMemory();

  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  bool HasKey(std::string_view key) const;
  int32_t GetInt(std::string_view key) const;        // 0 when absent or a text
  std::string GetString(std::string_view key) const;  // "" when absent or an integer

  // Each is one transaction. false: the write did not reach the file (logged); the old value
  // stays.
  bool SetInt(std::string_view key, int32_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);  // deleting an absent key succeeds
  // All the batch's changes in one transaction: all of them or none. An empty batch succeeds.
  bool Apply(const Batch& batch);

  // A forced save: moves the journal's committed changes into the main file (a passive WAL
  // checkpoint). Committed writes are already safe without it; calling it is always harmless.
  bool Save();

  bool InMemory() const { return inMemory_; }
  const std::filesystem::path& File() const { return file_; }  // empty for an in-memory store

 private:
  using Value = std::variant<int32_t, std::string>;

  KvStore(sqlite3* db, std::filesystem::path file, bool inMemory);
  bool ApplyOps(const std::vector<Batch::Op>& ops);
  void ReloadKeys(const std::vector<Batch::Op>& ops);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  bool inMemory_ = false;
  std::map<std::string, Value, std::less<>> mirror_;

};

}  // namespace fs::eng
