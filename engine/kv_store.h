// The key-value settings store: every persistent value of the game lives here under a fixed
// text key, as a 32-bit signed integer or a text.
//
// Reads and writes. Reads come from an in-memory copy of the file, loaded at open. A write
// changes that copy at once, so it is visible to every later read of the run whatever happens to
// it on disk, and returns at once: the frame loop never waits for the disk or for another
// program holding the file. The store's writer thread then puts the changes into the file in the
// order they were made, each write or batch as one `BEGIN IMMEDIATE` transaction, so a crash or
// a kill at any moment leaves each key holding either its previous or its new value, and the
// keys of one batch all old or all new (a stake charged together with its refund record).
//
// A write the file does not take now (disk full, I/O error, the file locked by another program)
// stays queued and is tried again after a pause that grows from 0.1 s to 2 s; a change the file
// refuses for good (another program's trigger or constraint) is dropped from the queue and stays
// in effect for this run only. Both are logged ("STORE" lines, once per run of failures) and
// shown by WriteState(); no store call throws or fails for them. AllStored() tells whether every
// change made so far is in the file; WaitUntilStored() and Save() wait for it, for at most the
// time they are given. Closing the store (program exit) waits up to kCloseWait for the queue and
// logs what could not be saved.
//
// WAL journal with synchronous=NORMAL: a power cut may lose the last writes before a forced
// Save(), but never leaves a key half-written.
//
// Reading rules: an absent key reads 0 or the empty text. A key holding a text reads 0 as an
// integer, and a key holding an integer reads the empty text as a text (the absent value of the
// asked type). A stored value this store never writes (a real, a blob, an integer outside the
// 32-bit range, put there by another program) is kept as it is: the key exists and reads as the
// absent value of either type, until a write replaces it. Writing a key replaces its value and
// its type.
//
// A damaged settings file (garbage, a 1-byte file, a valid header followed by junk, a database
// of another shape: no `settings` table, or a view, a virtual table, a table without the text
// key as its primary key, or of other columns) is never written over: it is moved aside with its
// -wal and -shm (and any -journal) under a dated name ("settings.db.damaged-20261230-071500",
// with a "-2", "-3" ... suffix when that name is taken), a "STORE" log line says so, and the game
// starts from a fresh store. The file is checked through a read-only connection first, because a
// writing connection that finds damage deletes the -wal on closing. An empty file is a valid
// empty store.
//
// A file that cannot be written (the file or its folder read-only) is found at open: its values
// are loaded, this run's changes stay in memory and nothing is written to it; the report says so
// (readOnly) and StoreNotice() gives the player's text. When no file store can be made at all (a
// folder that cannot be created), the store lives in memory for this run and the report says so.
//
// A store is used from one thread (the game's); its writer thread is its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fs::eng {

namespace kv_detail {
struct Unreadable {};  // a stored value of a kind this store never writes
using Value = std::variant<int32_t, std::string, Unreadable>;
using Mirror = std::map<std::string, Value, std::less<>>;
}  // namespace kv_detail

struct StoreOpenReport {
  bool ok = false;                 // true: the store is backed by the file asked for and writes to it
  bool damagedMovedAside = false;  // the file was damaged and now lies at damagedCopy
  std::string damagedCopy;         // path of the kept-aside damaged file ("" when none)
  bool readOnly = false;           // the file or its folder cannot be written: values read, nothing saved
  bool inMemory = false;           // no file takes this run's writes (read-only, or no usable file)
  std::string error;               // what went wrong, for the log ("" when nothing)
};

// The player's notice for a store that saves nothing this run, in Turkish or English; "" when the
// store saves to its file.
std::string StoreNotice(const StoreOpenReport& report, bool turkish);

// How the file is keeping up with the writes.
struct StoreWriteState {
  size_t pending = 0;           // writes and batches taken but not in the file yet (0 in memory)
  bool failing = false;         // the last attempt to write the file failed; it is tried again
  std::string lastError;        // what the last failed attempt said ("" when none failed this run)
  uint64_t failedAttempts = 0;  // attempts that failed this run
  uint64_t refused = 0;         // writes and batches the file refused for good; in effect this run only
};

// What became of one write (a single change or a batch).
enum class WriteFate : uint8_t {
  Pending,  // still queued: the file has not taken it yet
  Stored,   // in the file (for a store in memory: taken, there being no file)
  Refused,  // refused for good by the file: in effect for this run only
};

class KvStore {
  class Writer;

 public:
  // One frame of the game: the longest a call on the frame loop may wait for the file.
  static constexpr std::chrono::milliseconds kFrameWait{16};
  // How long closing the store waits for the writes still queued.
  static constexpr std::chrono::milliseconds kCloseWait{3000};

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
    friend class KvStore::Writer;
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
  // file. Returns a usable store in every case; `report` (may be null) says how it went.
  static std::unique_ptr<KvStore> Open(const std::filesystem::path& file, StoreOpenReport* report);
  // An empty store that lives in memory only (tests, tools without a data folder).
  static std::unique_ptr<KvStore> OpenInMemory();

  // Waits up to kCloseWait for the queued writes; what is still queued then is logged as lost.
  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  bool HasKey(std::string_view key) const;
  int32_t GetInt(std::string_view key) const;        // 0 when absent or not an integer
  std::string GetString(std::string_view key) const;  // "" when absent or not a text

  // Each is one transaction in the file. They return at once, and always true: the change is in
  // effect for this run; WriteState() tells how the file takes it.
  bool SetInt(std::string_view key, int32_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);  // deleting an absent key is fine
  // All the batch's changes in one transaction: all of them or none. An empty batch does nothing.
  bool Apply(const Batch& batch);

  // Names one write, to ask later what became of it. 0 names no write.
  using WriteId = uint64_t;
  // The last write taken (0 before any, and always 0 in memory).
  WriteId LastWrite() const;
  WriteFate Fate(WriteId id) const;

  // True when every change made so far is in the file: none queued, none refused. Always true in
  // memory (InMemory() tells that nothing reaches a file).
  bool AllStored() const;
  StoreWriteState WriteState() const;
  // Waits, at most `limit`, until the changes made so far have left the queue; returns
  // AllStored(). The queue goes on after a timeout.
  bool WaitUntilStored(std::chrono::milliseconds limit);
  // A forced save: waits, at most `limit`, for the changes made so far to reach the file, then
  // moves the journal's committed changes into the main file (a passive WAL checkpoint). true when
  // all of it was done in time; what was not goes on in the background. On the frame loop keep the
  // default. Always true in memory.
  bool Save(std::chrono::milliseconds limit = kFrameWait);

  bool InMemory() const { return !writer_; }
  // How Open went (for a store made by OpenInMemory: ok false, inMemory false, nothing to say).
  const StoreOpenReport& Opened() const { return opened_; }
  // The file the values came from; empty for a store made in memory.
  const std::filesystem::path& File() const { return file_; }

 private:
  KvStore(kv_detail::Mirror mirror, std::filesystem::path file, std::unique_ptr<Writer> writer);
  bool Take(std::vector<Batch::Op> ops);

  kv_detail::Mirror mirror_;
  std::filesystem::path file_;
  std::unique_ptr<Writer> writer_;  // null for a store in memory
  WriteId lastWrite_ = 0;
  StoreOpenReport opened_;
};

}  // namespace fs::eng
